// The launch's two requests and signing in, as the app sends them to the demo service.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "kit/graphics/Image.h"
#include "kit/net/CookieStore.h"

#include <set>

namespace {

std::string tokenCookie()
{
    for (const auto& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1")) {
        if (cookie.name == "token")
            return cookie.value;
    }
    return {};
}

// The launch's request, with the "token" cookie written from the answer as the app does.
std::shared_ptr<TLAppInfoModel> entrance(const kit::Value& payload)
{
    // If the payload does not map, the failure shows the payload's dump and no cookie is written.
    auto info = TLModel::modelOfClass<TLAppInfoModel>(payload);
    EXPECT_TRUE(info) << payload.dump();
    if (info)
        DDCookieManager::sharedInstance().setCookieWithName("token", info->token);
    return info;
}

} // namespace

TEST_F(DemoServiceTest, EntranceSignedOutGivesADeviceTokenNoUserAndThePromotedActivity)
{
    auto info = entrance(payload("/entrance", {{"aid", "0F6E2A3C-1B4D-4E5F-8A9B-0C1D2E3F4A5B"}}));
    ASSERT_TRUE(info);
    // A 32-character device token is handed out even though no user is signed in.
    EXPECT_EQ(info->token.size(), 32u);
    EXPECT_FALSE(info->userinfo);
    ASSERT_TRUE(info->event);
    EXPECT_EQ(info->event->title, "春耕备耕专家直播");
    EXPECT_EQ(info->event->item_type, 2);
    EXPECT_TRUE(info->verinfo["ios"].is_string());

    // The same device keeps its token while nobody signs in.
    auto again = entrance(payload("/entrance", {{"aid", "0F6E2A3C-1B4D-4E5F-8A9B-0C1D2E3F4A5B"}}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->token, info->token);
    EXPECT_FALSE(again->userinfo);
}

TEST_F(SignedInDemoServiceTest, EntranceSignsTheSampleUserInAndKnowsTheSessionAfterwards)
{
    // The aid here is arbitrary; the user comes from the fixture's signed-in state, not from the
    // aid.
    auto info = entrance(payload("/entrance", {{"aid", "X"}}));
    ASSERT_TRUE(info && info->userinfo);
    EXPECT_EQ(info->userinfo->uid(), 1001);
    EXPECT_EQ(info->userinfo->name, "张大山");
    EXPECT_EQ(info->userinfo->phone, "13800001001"); // the owner sees the number
    ASSERT_EQ(info->userinfo->gzzuowu.size(), 2u);
    EXPECT_EQ(info->userinfo->gzzuowu[0]->name, "水稻");
    EXPECT_EQ(info->userinfo->gzzuowu[1]->name, "油菜");

    auto again = entrance(payload("/entrance", {{"aid", "X"}}));
    ASSERT_TRUE(again && again->userinfo);
    // Launching again while signed in keeps the same token.
    EXPECT_EQ(again->token, info->token);
    EXPECT_EQ(again->userinfo->uid(), 1001);
}

TEST_F(DemoServiceTest, SignInRefusesWrongDetailsWithTheServiceTexts)
{
    struct Case {
        const char* phone;
        const char* password;
        std::int64_t code;
        const char* text;
    };
    const Case cases[] = {
        {"13800009999", "tillora1001", 100603, "用户不存在"},
        {"13800001001", "wrong", 100001, "密码错误"},
        {"13800001001", "  ", 1, "参数错误"},
        {"", "tillora1001", 1, "参数错误"},
    };
    // A refused sign-in must leave the cookie exactly as it was before the attempt.
    std::string before = tokenCookie();
    for (const auto& c : cases) {
        kit::Error refused = error("/user/submit/login", {{"phone", c.phone}, {"pwd", c.password}});
        EXPECT_EQ(refused.domain, "dd.error") << c.phone << " / " << c.password;
        EXPECT_EQ(refused.code, c.code) << c.phone << " / " << c.password;
        EXPECT_EQ(refused.description, c.text) << c.phone << " / " << c.password;
    }
    EXPECT_EQ(tokenCookie(), before);
}

TEST_F(DemoServiceTest, SignInSetsTheTokenCookieThatLaterRequestsCarryUntilSignOut)
{
    auto launch = entrance(payload("/entrance", {{"aid", "X"}})); // the device's token is in the cookie first
    ASSERT_TRUE(launch);
    // The phone number has spaces around it and still signs in, so the number is trimmed.
    kit::Value answer = payload("/user/submit/login", {{"phone", " 13900002001 "}, {"pwd", "tillora2001"}});
    auto user = TLModel::modelOfClass<DDUser>(answer["userinfo"]);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid(), 2001);
    EXPECT_EQ(user->name, "李建国");
    // No test code writes the cookie between the sign-in and this read, so the sign-in answer
    // itself replaced the device token with a new session token.
    std::string session = tokenCookie();
    EXPECT_EQ(session.size(), 32u);
    EXPECT_NE(session, launch->token);

    auto info = entrance(payload("/entrance", {{"aid", "X"}}));
    ASSERT_TRUE(info && info->userinfo);
    EXPECT_EQ(info->userinfo->uid(), 2001);
    // The launch after a sign-in reports the session's token, not the device's.
    EXPECT_EQ(info->token, session);

    kit::Value signedOut = payload("/user/submit/logout");
    ASSERT_TRUE(signedOut["token"].is_string());
    EXPECT_NE(signedOut["token"], session);
    // Sign-out answers a fresh token. The test writes it into the cookie, as the app would.
    DDCookieManager::sharedInstance().setCookieWithName("token", signedOut["token"].get<std::string>());

    auto after = entrance(payload("/entrance", {{"aid", "X"}}));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->userinfo);
    // The old session is over even for a client that still holds its token.
    DDCookieManager::sharedInstance().setCookieWithName("token", session);
    // After the old token is put back, a change is refused with code 3, the signed-out code.
    EXPECT_EQ(error("/question/submit/addfavo", {{"articleid", "30001"}}).code, 3);
}

TEST_F(DemoServiceTest, ChangesNeedASignedInUserAndUnknownPathsAreRefused)
{
    const char* changes[] = {"/question/submit/create", "/question/submit/zan", "/question/submit/disagree",
        "/question/submit/addfavo", "/question/submit/delfavo", "/question/submit/sendchatmsg", "/user/submit/logout"};
    for (const char* path : changes) {
        // Every path gets content, replyid and articleid, so a refusal cannot come from a missing
        // parameter, only from the missing sign-in.
        kit::Error refused = error(path, {{"content", "问题"}, {"replyid", "50001"}, {"articleid", "30001"}});
        EXPECT_EQ(refused.code, 3) << path;
        EXPECT_EQ(refused.description, "用户未登录") << path;
    }

    // An unknown path gets the generic code 1 rather than an HTTP error.
    kit::Error unknown = error("/question/nosuchthing");
    EXPECT_EQ(unknown.domain, "dd.error"); // an envelope under HTTP 200, not a transport failure
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.description, "参数错误");
}

TEST_F(DemoServiceTest, CropCatalogueMapsIntoCategoriesWithPicturesServedHere)
{
    kit::Value answer = payload("/res", {{"need", "plants"}});
    auto categories = TLModel::modelsOfClass<DDCropCategoryModel>(answer["plants"]);
    ASSERT_TRUE(categories);
    ASSERT_GE(categories->size(), 5u);
    EXPECT_EQ((*categories)[0]->fenlei, "粮食作物");
    ASSERT_FALSE((*categories)[0]->plants.empty());
    EXPECT_EQ((*categories)[0]->plants[0]->name, "水稻");
    EXPECT_EQ((*categories)[0]->plants[0]->py, "shuidao");

    std::set<std::string> keys;
    for (const auto& category : *categories) {
        EXPECT_FALSE(category->plants.empty()) << category->fenlei;
        for (const auto& crop : category->plants) {
            // Crop keys must be unique across all categories, not only within one category.
            EXPECT_TRUE(keys.insert(crop->key).second) << "key used twice: " << crop->key;
            // Every thumbnail URL points under /img/ on this service.
            EXPECT_TRUE(crop->picThumb.starts_with(service.baseURL() + "/img/")) << crop->picThumb;
        }
    }

    auto bytes = fetch((*categories)[0]->plants[0]->picThumb);
    ASSERT_TRUE(bytes);
    // The fetched bytes must decode as a 200-by-200 image.
    auto picture = kit::Image::decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 200);
    EXPECT_EQ(picture->pixelHeight(), 200);
    // A card with its name on it, not a blank square.
    EXPECT_NE(picture->pixel(5, 5), picture->pixel(100, 100));

    // "need" values other than the known ones are refused with code 1.
    EXPECT_EQ(error("/res", {{"need", "everything"}}).code, 1);
    // A picture name the service does not have yields no bytes.
    EXPECT_FALSE(fetch(service.baseURL() + "/img/nosuchpicture.jpg"));
}
