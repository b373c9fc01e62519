/*
 * Tests NSError::dd_hudTip, which picks the message a HUD shows for an error. For dd.error errors,
 * the given reason is shown, and errors with an empty reason are mapped by code to fixed texts,
 * with some codes sharing one text and unknown codes getting a fallback. NSURLErrorDomain and
 * kit.http errors show their own description, while kit.json and kit.oss errors get a generic
 * text. dd_errorWithReason builds a dd.error with the code and reason given.
 */
#include "app/Library/NetManager/NSError+dd.h"

#include <gtest/gtest.h>

TEST(NSErrorDd, HudTipByDomainAndCode)
{
    struct Case {
        kit::Error error;
        const char* tip;
    };
    const Case cases[] = {
        {NSError::dd_errorWithReason("图片上传失败", -123456), "图片上传失败"},
        {NSError::dd_errorWithReason("", -1), "数据格式错误"},
        {NSError::dd_errorWithReason("", 5), "验证码错误"},
        {NSError::dd_errorWithReason("", 100003), "验证码错误"},
        {NSError::dd_errorWithReason("", 100501), "知识不存在"},
        {NSError::dd_errorWithReason("", 100502), "知识不存在"},
        {NSError::dd_errorWithReason("", 8), "redirect url"},
        {NSError::dd_errorWithReason("", 200001), "基站转坐标失败"},
        {NSError::dd_errorWithReason("", 0), "未知服务器错误"},
        {NSError::dd_errorWithReason("", -123456), "未知服务器错误"},
        {kit::Error{"NSURLErrorDomain", -1001, "请求超时"}, "请求超时"},
        {kit::Error{"kit.http", -1011, "Request failed: bad gateway (502)"}, "Request failed: bad gateway (502)"},
        {kit::Error{"kit.json", 3840, "bad JSON"}, "未知错误"},
        {kit::Error{"kit.oss", 403, "refused"}, "未知错误"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSError::dd_hudTip(c.error), c.tip) << c.error.domain << " " << c.error.code;

    kit::Error made = NSError::dd_errorWithReason("本地数据解析错误!", -1);
    EXPECT_EQ(made, (kit::Error{"dd.error", -1, "本地数据解析错误!"}));
}
