// The demo service's cards and follows, as the user card and the people lists ask for them.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/Model/DDUser.h"

#include <algorithm>
#include <string>
#include <vector>

class DemoPeopleTest : public DemoServiceTest {
protected:
    // An unmapped card records a failure and returns an empty DDUser, so later field checks fail
    // instead of dereferencing null.
    std::shared_ptr<DDUser> card(std::int64_t uid)
    {
        auto found = payload("/user/expertinfo", {{"uid", uid}});
        auto user = TLModel::modelOfClass<DDUser>(found["userinfo"]);
        EXPECT_TRUE(user) << uid;
        return user ? user : std::make_shared<DDUser>();
    }

    // Asks for one page of a people list and answers the users' ids in list order.
    std::vector<std::int64_t> ids(const std::string& path, std::int64_t uid, int pn = 0, int rn = 20)
    {
        std::vector<std::int64_t> found;
        auto users = TLModel::modelsOfClass<DDUser>(payload(path, {{"uid", uid}, {"pn", pn}, {"rn", rn}})["list"]);
        EXPECT_TRUE(users) << path;
        for (const auto& user : users.value_or(std::vector<std::shared_ptr<DDUser>>{}))
            found.push_back(user->uid());
        return found;
    }

    static bool holds(const std::vector<std::int64_t>& list, std::int64_t id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

TEST_F(DemoPeopleTest, AskersStartAsFansOfWhoeverAnsweredThem)
{
    // The seed's expert has answered farmers, so has fans; the counts agree with the lists.
    auto expert = card(2001);
    EXPECT_EQ(expert->name, "李建国");
    auto fans = ids("/friends/fans", 2001);
    EXPECT_FALSE(fans.empty());
    // fanscount is a string and must equal the length of the fans list.
    EXPECT_EQ(expert->fanscount, std::to_string(fans.size()));
    // Every fan's followed list contains 2001, so the two sides agree.
    for (std::int64_t fan : fans)
        EXPECT_TRUE(holds(ids("/friends/followed", fan), 2001)) << fan;
    EXPECT_EQ(error("/user/expertinfo", {{"uid", 99}}).code, 100603);
    // A missing uid is refused the same way as an unknown one.
    EXPECT_EQ(error("/user/expertinfo").code, 100603);
}

TEST_F(DemoPeopleTest, FollowsChangeBothSidesAndNeedASignIn)
{
    EXPECT_EQ(error("/friends/submit/follow", {{"uid", 1001}}).code, 3);
    const std::size_t fansBefore = ids("/friends/fans", 1001).size();
    const std::size_t followsBefore = ids("/friends/followed", 1008).size();
    // 1008 must not already follow 1001, so the follow below adds exactly one to each count.
    ASSERT_FALSE(holds(ids("/friends/followed", 1008), 1001));

    signIn("13800001008", "tillora1008");
    payload("/friends/submit/follow", {{"uid", 1001}});
    auto followedCard = card(1001);
    EXPECT_TRUE(followedCard->followed);
    EXPECT_EQ(followedCard->fanscount, std::to_string(fansBefore + 1));
    EXPECT_TRUE(holds(ids("/friends/fans", 1001), 1008));
    EXPECT_TRUE(holds(ids("/friends/followed", 1008), 1001));
    // The follower's own followcount rises by one as well.
    EXPECT_EQ(card(1008)->followcount, std::to_string(followsBefore + 1));
    // Following oneself gets code 1; following an unknown user gets 100603.
    EXPECT_EQ(error("/friends/submit/follow", {{"uid", 1008}}).code, 1) << "not oneself";
    EXPECT_EQ(error("/friends/submit/follow", {{"uid", 99}}).code, 100603);

    // The one followed sees the new fan.
    signIn("13800001001", "tillora1001");
    EXPECT_TRUE(card(1008)->isFans);
    // The follow is one-way: 1001 sees 1008 as a fan but does not follow 1008 back.
    EXPECT_FALSE(card(1008)->followed);

    signIn("13800001008", "tillora1008");
    payload("/friends/submit/unfollow", {{"uid", 1001}});
    EXPECT_FALSE(card(1001)->followed);
    EXPECT_EQ(ids("/friends/fans", 1001).size(), fansBefore);
    EXPECT_EQ(ids("/friends/followed", 1008).size(), followsBefore);
    // The invited list is empty.
    EXPECT_TRUE(payload("/friends/invited")["list"].empty());
}

TEST_F(DemoPeopleTest, ListsPageFromPn)
{
    // rn 50 fetches the whole fans list in one page.
    const auto all = ids("/friends/fans", 2001, 0, 50);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(ids("/friends/fans", 2001, 0, 1), std::vector<std::int64_t>{all[0]});
    // pn 1 with rn 1 gives the second fan, so pn counts records, not pages.
    EXPECT_EQ(ids("/friends/fans", 2001, 1, 1), std::vector<std::int64_t>{all[1]});
    // A pn equal to the list length gives an empty page.
    EXPECT_TRUE(ids("/friends/fans", 2001, static_cast<int>(all.size()), 20).empty());
}

TEST_F(DemoPeopleTest, OwnRecordCountsWhatItsListsHold)
{
    // The own card shows the signed-in record's counts and opens the lists: both must agree,
    // after the sign-in and in every later start-up answer, follows made meanwhile included.
    const std::int64_t sample = 1001;
    // Checks a record's counts against the list lengths at the moment of the call, so follows made
    // since then are counted.
    auto counted = [&](const kit::Value& record) {
        auto user = TLModel::modelOfClass<DDUser>(record);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->uid(), sample);
        EXPECT_EQ(user->followcount, std::to_string(ids("/friends/followed", sample).size()));
        EXPECT_EQ(user->fanscount, std::to_string(ids("/friends/fans", sample).size()));
    };
    auto signedIn = payload("/user/submit/login", {{"phone", "13800001001"}, {"pwd", "tillora1001"}});
    ASSERT_FALSE(ids("/friends/followed", sample).empty()) << "the sample user asked questions others answered";
    counted(signedIn["userinfo"]);
    counted(payload("/entrance")["userinfo"]);
    payload("/friends/submit/follow", {{"uid", 1008}});
    // After 1001 follows 1008, the next launch's record must count the new follow.
    counted(payload("/entrance")["userinfo"]);
}
