/*
 * Checks TLContactInfo: telNumber reads the leading digits of tel as an integer and gives 0 when
 * there are none, and description puts name, subTitle and tel on one labelled line each.
 */
#include "app/people/Friends/TLContactInfo.h"

#include <gtest/gtest.h>

namespace contactinfo {

TEST(TLContactInfo, TelNumberIsTheLeadingDigitsOfTheNumber)
{
    const struct {
        const char* tel;
        std::int64_t number;
    } cases[] = {{"13800138000", 13800138000}, {"010123", 10123}, {"12ab34", 12}, {"", 0}, {"ab", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tel);
        TLContactInfo info;
        info.tel = c.tel;
        EXPECT_EQ(info.telNumber(), c.number);
    }
}

TEST(TLContactInfo, DescriptionHasTheNameTheServicesNameAndTheNumber)
{
    TLContactInfo info;
    info.name = "张三";
    info.subTitle = "陈志强";
    info.tel = "13800138000";
    EXPECT_EQ(info.description(), "name : 张三\nsubTitle : 陈志强\ntel : 13800138000\n");
}

} // namespace contactinfo
