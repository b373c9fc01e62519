// Another site's page cannot write with the user's cookie, and no page script can read the cookie.
#include "tests/tools/DemoServiceFixture.h"

#include <httplib.h>

namespace {

class DemoCrossSiteTest : public DemoServiceTest {
protected:
    // Signs in outside the app, as a web view would, and answers the session's cookie header.
    std::string signInCookie(httplib::Client& client)
    {
        auto answer =
            client.Post("/user/submit/login", "phone=13800001001&pwd=tillora1001", "application/x-www-form-urlencoded");
        EXPECT_TRUE(answer);
        if (!answer)
            return {};
        const std::string setCookie = answer->get_header_value("Set-Cookie");
        EXPECT_NE(setCookie.find("; HttpOnly"), std::string::npos) << setCookie;
        EXPECT_NE(setCookie.find("; SameSite=Lax"), std::string::npos) << setCookie;
        return setCookie.substr(0, setCookie.find(';'));
    }
};

TEST_F(DemoCrossSiteTest, AWriteNamingAnotherSiteIsRefused)
{
    httplib::Client client(service.baseURL());
    const std::string cookie = signInCookie(client);
    ASSERT_FALSE(cookie.empty());
    const std::string own = service.baseURL();
    struct Case {
        httplib::Headers headers;
        bool refused;
    };
    const Case cases[] = {
        {{}, false}, // the app's own requests name no page
        {{{"Origin", own}}, false},
        {{{"Referer", own + "/h5/activity?id=7001"}}, false},
        {{{"Origin", "http://evil.example"}}, true},
        {{{"Origin", "null"}}, true},
        {{{"Origin", own + ".evil.example"}}, true},
        {{{"Referer", "http://evil.example/form.html"}}, true},
        {{{"Referer", own + ".evil.example/"}}, true},
        // The request names its own Host: the page's site must still be the service's.
        {{{"Host", "evil.example"}, {"Origin", "http://evil.example"}}, true},
        {{{"Host", "evil.example"}, {"Referer", "http://evil.example/form.html"}}, true},
    };
    int renamed = 0;
    for (const Case& c : cases) {
        httplib::Headers headers = c.headers;
        SCOPED_TRACE(headers.empty() ? "none" : headers.rbegin()->first + ": " + headers.rbegin()->second);
        headers.emplace("Cookie", cookie);
        const std::string name = "农友" + std::to_string(++renamed);
        auto answer = client.Post(
            "/user/submit/updateinfo", headers, "modifies=name&name=" + name, "application/x-www-form-urlencoded");
        ASSERT_TRUE(answer);
        auto envelope = kit::Value::parse(answer->body);
        EXPECT_EQ(envelope["errNo"], c.refused ? 7 : 0);
        auto card = payload("/user/expertinfo", {{"uid", "1001"}});
        EXPECT_EQ(card["userinfo"]["name"] == name, !c.refused) << card["userinfo"]["name"];
    }
}

} // namespace
