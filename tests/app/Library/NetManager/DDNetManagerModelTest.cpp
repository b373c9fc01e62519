/*
 * Exercises the DDNetManager request variants that map the service's payload into DDUser models,
 * either one model from the whole payload or an array taken from a named key. A payload that fails
 * to map ends in the manager's mapping error, domain dd.error with code -1. Errors from the
 * service's envelope are passed on with their own code and tip.
 */
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "tests/app/Library/NetManager/NetManagerFixture.h"

namespace {

// Collects the array variant's result; either callback sets done, so the run loop knows when to
// stop.
struct ModelsOutcome {
    bool done = false;
    std::optional<std::vector<std::shared_ptr<DDUser>>> users;
    std::optional<kit::Error> error;
};

} // namespace

TEST_F(NetManagerTest, OneModelVariantMapsThePayload)
{
    service.answerJSON("/user/expertinfo", R"({"errNo":0,"errmsg":"","id":"5","name":"老王","level":3})");
    // level is null here, which DDUser cannot map, so this request must fail instead of delivering
    // a partial user.
    service.answerJSON("/user/broken", R"({"errNo":0,"level":null})");

    std::shared_ptr<DDUser> user;
    RequestOutcome outcome;
    auto request = DDNetManager::requestWithPath<DDUser>(
        "/user/expertinfo", {{"uid", "5"}},
        [&](std::shared_ptr<DDUser> mapped) {
            user = std::move(mapped);
            outcome.done = true;
        },
        failInto(outcome));
    wait(outcome);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "老王");
    EXPECT_EQ(user->level, 3);

    RequestOutcome broken;
    auto brokenRequest = DDNetManager::requestWithPath<DDUser>(
        "/user/broken", nullptr, [&](std::shared_ptr<DDUser>) { broken.done = true; }, failInto(broken));
    wait(broken);
    ASSERT_TRUE(broken.error);
    // The mapping error and its tip are the same text, so the tip comes straight from the error's
    // message.
    EXPECT_EQ(*broken.error, (kit::Error{"dd.error", -1, "本地数据解析错误!"}));
    EXPECT_EQ(NSError::dd_hudTip(*broken.error), "本地数据解析错误!");
}

TEST_F(NetManagerTest, ArrayVariantMapsTheArrayUnderItsKey)
{
    struct Case {
        const char* body;
        int users; // -1: the mapping error
    };
    // A missing key, an object in place of the array, a null and one failing element all end in
    // the same mapping error; an empty array succeeds with no users.
    const Case cases[] = {
        {R"({"errNo":0,"list":[{"id":1,"name":"甲"},{"id":2,"name":"乙"}]})", 2},
        {R"({"errNo":0,"errmsg":"","list":[]})", 0},
        {R"({"errNo":0,"other":[]})", -1},
        {R"({"errNo":0,"list":{"id":1}})", -1},
        {R"({"errNo":0,"list":null})", -1},
        {R"({"errNo":0,"list":[{"id":1},{"level":null}]})", -1},
    };
    // Each case gets its own path, so every answer can be registered before any request is made.
    for (size_t i = 0; i < std::size(cases); ++i)
        service.answerJSON("/friends/fans" + std::to_string(i), cases[i].body);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].body);
        ModelsOutcome outcome;
        auto request = DDNetManager::requestWithPath<DDUser>(
            "/friends/fans" + std::to_string(i), nullptr, "list",
            [&](std::vector<std::shared_ptr<DDUser>> users) {
                outcome.users = std::move(users);
                outcome.done = true;
            },
            [&](const kit::Error& error) {
                outcome.error = error;
                outcome.done = true;
            });
        // The wait is bounded by the fixture's guard, so a callback that never comes fails the
        // test instead of hanging it.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return outcome.done; }, tillora::test::kExchangeGuardSeconds));
        if (cases[i].users < 0) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(*outcome.error, (kit::Error{"dd.error", -1, "本地数据解析错误!"}));
            continue;
        }
        ASSERT_TRUE(outcome.users);
        ASSERT_EQ(outcome.users->size(), static_cast<size_t>(cases[i].users));
        if (cases[i].users == 2) {
            EXPECT_EQ((*outcome.users)[1]->name, "乙");
        }
    }
}

TEST_F(NetManagerTest, ServiceErrorsReachTheModelVariantsUnchanged)
{
    // errmsg is empty, so the tip for code 100201 comes from the manager's table instead of from
    // the answer.
    service.answerJSON("/question/detail2", R"({"errNo":100201,"errmsg":""})");
    RequestOutcome outcome;
    auto request = DDNetManager::requestWithPath<DDUser>(
        "/question/detail2", nullptr, "replies", [&](std::vector<std::shared_ptr<DDUser>>) { outcome.done = true; },
        failInto(outcome));
    wait(outcome);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 100201);
    EXPECT_EQ(NSError::dd_hudTip(*outcome.error), "问题不存在");
}
