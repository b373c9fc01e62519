// Passwords are kept as Argon2id at OWASP's cost; only tests may ask for the least cost.
#include "tools/demo-service/Accounts.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoPasswordsTest, PasswordsAreKeptAsArgon2idAtTheCostAsked)
{
    // The light flag picks the least cost (m=8, t=1); otherwise m=19456, t=2, p=1 is used. The
    // version field is 19 either way.
    struct Case {
        bool light;
        const char* prefix;
    } cases[] = {
        {false, "$argon2id$v=19$m=19456,t=2,p=1$"},
        {true, "$argon2id$v=19$m=8,t=1,p=1$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light ? "light" : "OWASP");
        demo::Accounts accounts({}, c.light);
        accounts.setPassword(1, "tillora1001");
        accounts.setPassword(2, "tillora1001");
        const std::string record = accounts.passwordRecord(1);
        EXPECT_TRUE(record.starts_with(c.prefix)) << record;
        EXPECT_EQ(record.find("tillora1001"), std::string::npos);
        // Two users with the same password get different records, which shows each record has its
        // own salt.
        EXPECT_NE(record, accounts.passwordRecord(2)) << "each with its own salt";
        EXPECT_TRUE(accounts.verifyPassword(record, "tillora1001"));
        EXPECT_FALSE(accounts.verifyPassword(record, "tillora1002"));
        // The record for user 3, who never got a password, verifies nothing.
        EXPECT_FALSE(accounts.verifyPassword(accounts.passwordRecord(3), "tillora1001"));
    }
}

} // namespace
