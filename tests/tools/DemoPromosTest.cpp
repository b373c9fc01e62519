// Promo codes on the demo service: a known code is taken once per user, with the device's token.
#include "tests/tools/DemoServiceFixture.h"

TEST_F(DemoServiceTest, APromoCodeIsTakenOncePerSignedInUser)
{
    const kit::Value code{{"code", "QINGHE88"}, {"token", "tk"}};
    EXPECT_EQ(error("/user/submit/vcode", code).code, 3) << "signed in only";

    signIn("13800001001", "tillora1001");
    // A first take answers an empty payload.
    EXPECT_TRUE(payload("/user/submit/vcode", code).empty());
    // A code this user already took, an unknown code, a known code with a leading space (it is not
    // trimmed) and a missing token each fail with their own code and text.
    const struct {
        kit::Value parameters;
        std::int64_t code;
        const char* text;
    } refused[] = {
        {code, 100802, "优惠码已经使用过了"},
        {{{"code", "NOSUCHCODE"}, {"token", "tk"}}, 100801, "优惠码不存在"},
        {{{"code", " CHUNGENG2026"}, {"token", "tk"}}, 100801, "优惠码不存在"},
        {{{"code", "CHUNGENG2026"}}, 1, "参数错误"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.parameters.dump());
        const kit::Error refusal = error("/user/submit/vcode", c.parameters);
        EXPECT_EQ(refusal.code, c.code);
        EXPECT_EQ(refusal.description, c.text);
    }

    // A second user takes the same code, so the once-only rule holds per user, not per code.
    signIn("13800001002", "tillora1002");
    EXPECT_TRUE(payload("/user/submit/vcode", code).empty()) << "another user takes the same code";
}
