/*
 * Maps the service's user record into DDUser and checks the values it derives: the integer uid,
 * the sex text, fallback texts for an empty signature or introduction, the registered-phone flag
 * and a styled name. It also covers which null fields fail the mapping, the archive round trip,
 * and the dictionary written back with the service's keys.
 */
#include "app/Library/Model/DDUser.h"

#include <gtest/gtest.h>

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Model/TLAppInfoModel.h"

namespace {

// Null when the JSON cannot be mapped into a user.
std::shared_ptr<DDUser> user(const char* json)
{
    return TLModel::modelOfClass<DDUser>(kit::Value::parse(json));
}

// A user as the service sends it in "/entrance" and "/user/expertinfo".
const char* const fullUser = R"({
    "experttype": 2, "id": "10086", "level": 3, "utype": "farmer", "area": "河南 周口",
    "name": "老王<qem>种麦</qem>", "phone": "13800000000", "portrait": "5d41402abc4b2a76b9719d911017c592",
    "portraitThumb": "http://img.example/t.jpg", "portraitUrl": "http://img.example/p.jpg",
    "etInfo": {"title": "农技师"}, "hasExpert": 1, "isAdmin": false, "followed": "1", "auth": "", "did": "d1",
    "exp": "", "expinfo": "", "mycode": "A8K2", "score": "120", "vcode": "", "loginDays": "5",
    "character": "种植户", "express": "", "haunt": "周口", "intro": "种了十年小麦", "sex": "1",
    "block": {}, "urole": {"r": 1}, "adopted": "4", "approval": "9", "fanscount": "12", "followcount": "3",
    "hotrcount": "1", "inviteucount": "0", "newmsg": "0", "newquanmsg": "0", "qcount": "7", "qviewtime": "",
    "rcount": "21", "gzzuowu": [{"key": "12", "name": "小麦", "picThumb": "", "py": "xiaomai"}], "isFans": true})";

} // namespace

TEST(DDUser, MapsEveryFieldOfTheServiceRecord)
{
    auto u = user(fullUser);
    ASSERT_NE(u, nullptr);
    // The quoted id becomes an integer.
    EXPECT_EQ(u->uid(), 10086);
    EXPECT_EQ(u->level, 3);
    EXPECT_EQ(u->utype, "farmer");
    EXPECT_EQ(u->etInfo["title"], "农技师");
    EXPECT_TRUE(u->hasExpert);
    EXPECT_TRUE(u->followed);
    EXPECT_EQ(u->loginDays, 5);
    EXPECT_EQ(u->sexStr(), "男");
    EXPECT_EQ(u->intro(), "种了十年小麦");
    EXPECT_EQ(u->qcount, "7");
    ASSERT_EQ(u->gzzuowu.size(), 1u);
    EXPECT_EQ(u->gzzuowu[0]->name, "小麦");
    EXPECT_TRUE(u->isFans);
    // A non-empty phone counts as registered.
    EXPECT_TRUE(u->hasRegistPhone());
}

TEST(DDUser, UidIsTheIntegerValueOfId)
{
    // Leading digits are read and the rest ignored; a missing, null or zero id gives 0, and a
    // negative one stays negative.
    struct Case {
        const char* json;
        std::int64_t uid;
    } cases[] = {
        {R"({"id": "123"})", 123},
        {R"({"id": 123})", 123},
        {R"({"id": "77abc"})", 77},
        {R"({})", 0},
        {R"({"id": null})", 0},
        {R"({"id": "0"})", 0},
        {R"({"id": -4})", -4},
    };
    for (const auto& c : cases) {
        auto u = user(c.json);
        ASSERT_NE(u, nullptr) << c.json;
        EXPECT_EQ(u->uid(), c.uid) << c.json;
    }
}

TEST(DDUser, SexTextFollowsSex)
{
    // An absent sex leaves the text empty, while null, 0, unknown numbers and non-numeric strings
    // all give the third text; numbers and numeric strings are read alike.
    struct Case {
        const char* json;
        const char* sexStr;
    } cases[] = {
        {R"({"sex": 2})", "女"},
        {R"({"sex": "1"})", "男"},
        {R"({"sex": 0})", "保密"},
        {R"({"sex": null})", "保密"},
        {R"({"sex": 3})", "保密"},
        {R"({"sex": "abc"})", "保密"},
        {R"({})", ""},
    };
    for (const auto& c : cases) {
        auto u = user(c.json);
        ASSERT_NE(u, nullptr) << c.json;
        EXPECT_EQ(u->sexStr(), c.sexStr) << c.json;
    }
    // A sex given as an object fails the whole mapping.
    EXPECT_EQ(user(R"({"sex": {"v": 1}})"), nullptr);

    DDUser edited;
    // The setter rebuilds the text.
    edited.setSex(2);
    EXPECT_EQ(edited.sexStr(), "女");
}

TEST(DDUser, SignatureAndIntroductionFallBackWhileEmpty)
{
    auto empty = user(R"({"express": "", "intro": ""})");
    auto missing = user(R"({})");
    ASSERT_TRUE(empty && missing);
    // Empty and absent values both read through the getters as the fallback texts.
    for (const auto& u : {empty, missing}) {
        EXPECT_EQ(u->express(), "这个人很懒，什么都没留下...");
        EXPECT_EQ(u->intro(), "未填写");
    }
    // The stored values stay as they came.
    EXPECT_EQ(empty->archive()["express"], "");
    EXPECT_EQ(empty->archive()["intro"], "");

    auto filled = user(R"({"express": "勤劳致富", "intro": "果农"})");
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->express(), "勤劳致富");
    EXPECT_EQ(filled->intro(), "果农");
    // Setting an empty signature again yields the fallback.
    filled->setExpress("");
    EXPECT_EQ(filled->express(), "这个人很懒，什么都没留下...");
}

TEST(DDUser, PhoneMakesARegisteredPhone)
{
    EXPECT_FALSE(user(R"({"phone": ""})")->hasRegistPhone());
    EXPECT_FALSE(user(R"({})")->hasRegistPhone());
    EXPECT_TRUE(user(R"({"phone": "13800000000"})")->hasRegistPhone());
}

TEST(DDUser, ANullNumberOrFlagFailsTheWholeAnswer)
{
    // A null in any of these fields fails the user, and with it the start-up answer that contains
    // the user.
    for (const char* field : {"loginDays", "level", "followed", "isFans", "hasExpert"}) {
        kit::Value userinfo = kit::Value::parse(fullUser);
        userinfo[field] = nullptr;
        EXPECT_EQ(TLModel::modelOfClass<DDUser>(userinfo), nullptr) << field;
        kit::Value answer = {{"token", "t1"}, {"userinfo", userinfo}};
        EXPECT_EQ(TLModel::modelOfClass<TLAppInfoModel>(answer), nullptr) << field;
    }
    // The same holds for a null flag on one followed crop.
    EXPECT_EQ(user(R"({"gzzuowu": [{"key": "1"}, {"selected": null}]})"), nullptr);
}

TEST(DDUser, ArchiveRestoresStoredFieldsAndRebuildsTheSexText)
{
    auto original = user(fullUser);
    ASSERT_NE(original, nullptr);
    auto restored = TLModel::unarchive<DDUser>(original->archive());
    ASSERT_NE(restored, nullptr);
    // The number the service sends its owner never goes to the device.
    EXPECT_FALSE(original->archive().contains("phone"));
    EXPECT_EQ(restored->phone, "");
    // Puts back the field that was not archived, so the rest can be compared.
    restored->phone = original->phone;
    EXPECT_TRUE(restored->isEqual(*original));
    EXPECT_EQ(restored->sexStr(), "男");
    EXPECT_EQ(restored->uid(), 10086);
    // An empty signature is stored empty and only reads as the fallback.
    EXPECT_EQ(restored->express(), "这个人很懒，什么都没留下...");
    EXPECT_EQ(restored->archive()["express"], "");

    // Restoring goes through the setter: a sex never assigned is restored as 0, "保密".
    struct Case {
        const char* json;
        const char* sexStr;
    } cases[] = {{R"({"id": 5})", "保密"}, {R"({"sex": 0})", "保密"}, {R"({"sex": 2})", "女"}};
    for (const auto& c : cases) {
        auto plain = user(c.json);
        auto plainRestored = TLModel::unarchive<DDUser>(plain->archive());
        ASSERT_NE(plainRestored, nullptr) << c.json;
        EXPECT_EQ(plainRestored->sexStr(), c.sexStr) << c.json;
        EXPECT_TRUE(plainRestored->isEqual(*plain)) << c.json;
    }

    // Equality is by value: a changed name makes a different record.
    restored->name = "别人";
    EXPECT_FALSE(restored->isEqual(*original));
}

TEST(DDUser, JSONDictionaryCarriesTheServiceKeys)
{
    auto u = user(fullUser);
    ASSERT_NE(u, nullptr);
    kit::Value dict = u->JSONDictionaryFromModel();
    // id stays a string, sex comes out as a number, and an empty signature is written as null.
    EXPECT_EQ(dict["id"], "10086");
    EXPECT_EQ(dict["sex"], 1);
    EXPECT_EQ(dict["express"], nullptr);
    EXPECT_EQ(dict["gzzuowu"][0]["key"], "12");
    EXPECT_FALSE(dict.contains("sexStr"));
    // Exactly 42 keys and no derived sexStr, so a field added to or dropped from the dictionary
    // shows up here.
    EXPECT_EQ(dict.size(), 42u);
}

TEST(DDUser, AttributeNameHighlightsTheMatchOnceAndIsThenKept)
{
    auto u = user(R"({"name": "老王<qem>种麦</qem>"})");
    ASSERT_NE(u, nullptr);
    // The qem tags are removed, and the text they enclosed, at indexes 2 and 3, takes
    // dd_lightGreenColor; the rest keeps the plain text colour, all at font size 13.
    const auto& styled = u->attributeName();
    ASSERT_TRUE(styled.has_value());
    EXPECT_EQ(styled->string(), "老王种麦");
    EXPECT_EQ(styled->colorAt(0), UIColor::dd_textColorA());
    EXPECT_EQ(styled->colorAt(2), UIColor::dd_lightGreenColor());
    EXPECT_EQ(styled->colorAt(3), UIColor::dd_lightGreenColor());
    EXPECT_EQ(styled->fontAt(0), UIFont::customFontOfSize(13));

    // The styled name is built once and kept, so a later name change does not reach it.
    u->name = "别人";
    ASSERT_TRUE(u->attributeName().has_value());
    EXPECT_EQ(u->attributeName()->string(), "老王种麦");

    // An empty name gives no styled name.
    EXPECT_FALSE(user(R"({"name": ""})")->attributeName().has_value());
}
