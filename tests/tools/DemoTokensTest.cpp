// Session and device tokens come from the OS's random source, 128 bits each: one token seen tells
// nothing about the next.
#include "tests/tools/DemoServiceFixture.h"

#include "kit/net/CookieStore.h"

#include <openssl/rand.h>

#include <regex>
#include <set>

namespace {

class DemoTokensTest : public DemoServiceTest {
protected:
    static std::string sessionCookie()
    {
        for (const auto& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1"))
            if (cookie.name == "token")
                return cookie.value;
        return {};
    }
};

// OpenSSL's source replaced by one that answers 0x5a bytes: a token made of anything else does not
// come from it.
int fixedBytes(unsigned char* buffer, int count)
{
    std::fill(buffer, buffer + count, 0x5a);
    return 1;
}

int alwaysReady()
{
    return 1;
}

TEST_F(DemoTokensTest, TokensAre128BitsFromTheOSRandomSource)
{
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        signIn("13800001001", "tillora1001");
        seen.insert(sessionCookie());
        seen.insert(payload("/user/submit/logout")["token"].get<std::string>());
    }
    EXPECT_EQ(seen.size(), 8u);
    for (const auto& token : seen)
        EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32,}"))) << token;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    static const RAND_METHOD fixed{nullptr, fixedBytes, nullptr, nullptr, fixedBytes, alwaysReady};
    ASSERT_EQ(RAND_set_rand_method(&fixed), 1);
    signIn("13800001001", "tillora1001");
    const std::string session = sessionCookie();
    const std::string device = payload("/user/submit/logout")["token"].get<std::string>();
    RAND_set_rand_method(nullptr);
#pragma GCC diagnostic pop
    std::string fromTheSource;
    for (int i = 0; i < 16; ++i)
        fromTheSource += "5a";
    EXPECT_EQ(session, fromTheSource);
    EXPECT_EQ(device, session);
}

} // namespace
