/*
 * Maps sample start-up answers into TLAppInfoModel through TLModel::modelOfClass and checks the
 * nested user, the event, the version dictionary and the tag list. It also checks that a null or
 * missing user leaves the pointer empty, while a wrongly typed user fails the whole mapping.
 */
#include "app/Library/Model/TLAppInfoModel.h"

#include <gtest/gtest.h>

TEST(TLAppInfoModel, MapsTheStartUpAnswer)
{
    auto info = TLModel::modelOfClass<TLAppInfoModel>(kit::Value::parse(R"({
        "adu": "", "downloadUrl": "http://dl.example/app", "token": "9f8e7d", "ver": "2.3.0",
        "ver_content": "修复问题", "userinfo": {"id": "42", "name": "张三", "sex": 2},
        "atags": ["小麦", "玉米"], "verinfo": {"ios": "2.3.0"}, "nextStartUp": {"img": ""},
        "event": {"id": "7", "title": "春耕节", "description": "领取种子", "url": "http://web.example/a/7",
                  "picThumbs": ["http://img.example/a7.jpg"], "item_type": 2}})"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->errNo, 0);
    EXPECT_EQ(info->token, "9f8e7d");
    ASSERT_NE(info->userinfo, nullptr);
    // The id arrives as the text "42", and uid() reads it as the integer 42; the sex code 2 comes
    // back from sexStr() as the text asserted next.
    EXPECT_EQ(info->userinfo->uid(), 42);
    EXPECT_EQ(info->userinfo->sexStr(), "女");
    EXPECT_EQ(info->verinfo["ios"], "2.3.0");
    EXPECT_EQ(info->atags.size(), 2u);
    ASSERT_NE(info->event, nullptr);
    EXPECT_EQ(info->event->descriptionStr, "领取种子");
    EXPECT_EQ(info->event->item_type, 2);
}

TEST(TLAppInfoModel, ANullOrMissingUserIsSignedOut)
{
    for (const char* json : {R"({"token": "t", "userinfo": null, "event": null})", R"({"token": "t"})"}) {
        auto info = TLModel::modelOfClass<TLAppInfoModel>(kit::Value::parse(json));
        ASSERT_NE(info, nullptr) << json;
        EXPECT_EQ(info->userinfo, nullptr) << json;
        EXPECT_EQ(info->event, nullptr) << json;
    }
    // A user given as a text instead of an object fails the whole mapping, unlike null or absence,
    // which only leave userinfo empty.
    EXPECT_EQ(TLModel::modelOfClass<TLAppInfoModel>(kit::Value::parse(R"({"userinfo": "42"})")), nullptr);
}
