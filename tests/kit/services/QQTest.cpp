/*
 * Checks that QQ counts as installed unless device.json's qq entry sets installed to false, with a
 * missing entry or missing flag both meaning installed.
 */
#include "kit/services/QQ.h"

#include "../device/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(QQApiTest, InstalledUnlessThePhoneSaysOtherwise)
{
    struct Case {
        const char* settings;
        bool installed;
    } cases[] = {
        {"{}", true},
        {R"({"qq": {"uid": "QQ-OPENID"}})", true},
        {R"({"qq": {"installed": false}})", false},
        {R"({"qq": {"installed": true}})", true},
    };
    for (const Case& c : cases) {
        writeDeviceJson(kit::Value::parse(c.settings));
        EXPECT_EQ(kit::QQApi::isQQInstalled(), c.installed) << c.settings;
    }
}

} // namespace
