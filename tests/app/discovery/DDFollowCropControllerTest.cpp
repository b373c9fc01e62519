/*
 * Tests the crop picker. It shows a category menu beside a sectioned list, searches the whole
 * catalogue, and keeps a strip of chosen crops that takes at most five added by hand. Finishing
 * sends the strip's keys, joined by commas, to "/user/submit/fillinfo". On success the user's
 * crops are updated and the picker pops after kPopDelay. A failure changes nothing. When signed
 * out, the send waits for sign-in, and a second finish waits for one already on its way. The tests
 * also check that leaving or releasing the picker clears every crop's selected mark while the
 * followed flag stays.
 */
#include "app/discovery/DDFollowCropController.h"

#include "app/discovery/Crop/DDCropMenuCell.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/PeopleScreens.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/TextField.h"
#include "tests/app/discovery/CropPickerFixture.h"

namespace croppicker {

class DDFollowCropControllerTest : public CropPickerFixture {
protected:
    // Opens the picker, adds 水稻 and 小麦 and taps "完成" signed out: the sign-in form shown, if any.
    TLLoginViewController* finishSignedOut()
    {
        open();
        add(0, 0);
        add(0, 1);
        picker->finishAction();
        settle();
        // The sign-in form is presented inside its own navigation controller, and the form is that
        // controller's first screen. The helper returns null when anything else was presented.
        auto login = std::dynamic_pointer_cast<kit::NavigationController>(stack->presentedViewController());
        return login ? dynamic_cast<TLLoginViewController*>(login->viewControllers().front().get()) : nullptr;
    }
};

TEST_F(DDFollowCropControllerTest, ShowsTheCatalogueWithTheFollowedCropsInTheStrip)
{
    loadCatalogue();
    // Keys 12 then 1 must give 辣椒 then 水稻: the strip keeps the user's order, not the catalogue's.
    signInFollowing("7", {"12", "1"});
    open();
    EXPECT_EQ(picker->title(), "关注作物");
    auto& menu = *picker->menuTableView();
    auto& list = *picker->detailTableView();
    EXPECT_EQ(menu.numberOfRowsInSection(0), 4);
    ASSERT_EQ(list.numberOfSections(), 4);
    EXPECT_EQ(list.numberOfRowsInSection(2), 0) << "an empty category is an empty section";
    // The first category is selected in the menu when the picker opens.
    EXPECT_EQ(menu.indexPathForSelectedRow(), (kit::IndexPath{0, 0}));
    EXPECT_FALSE(static_cast<DDCropMenuCell&>(*menu.cellForRowAtIndexPath({0, 0})).barView()->isHidden());
    EXPECT_TRUE(static_cast<DDCropMenuCell&>(*menu.cellForRowAtIndexPath({0, 1})).barView()->isHidden());
    EXPECT_NE(kit::testing::findViewByText(*list.headerViewForSection(0), "粮食作物"), nullptr);

    EXPECT_EQ(tags(), (std::vector<std::string>{"辣椒", "水稻"})) << "the catalogue's crops, in the user's order";
    EXPECT_EQ(bottomBarHeight(), DDFollowCropController::kBottomBarHeight);
    // 水稻 is already followed, so its add button is hidden, while 小麦's is shown.
    EXPECT_TRUE(listRow(0, 0)->addBtn()->isHidden());
    EXPECT_FALSE(listRow(0, 1)->addBtn()->isHidden());
}

TEST_F(DDFollowCropControllerTest, AtMostFiveCropsAreAddedByHandAndATagTapRemovesItsCrop)
{
    loadCatalogue();
    signInFollowing("7", {});
    open();
    EXPECT_EQ(bottomBarHeight(), 0) << "nothing chosen: no strip";
    EXPECT_TRUE(picker->storageView()->isHidden());

    // Five adds across three categories fill the strip, in the order they were tapped.
    for (auto [section, row] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 1}, {3, 0}})
        add(section, row);
    EXPECT_EQ(tags(), (std::vector<std::string>{"水稻", "小麦", "玉米", "辣椒", "苹果"}));
    EXPECT_EQ(bottomBarHeight(), DDFollowCropController::kBottomBarHeight);
    EXPECT_TRUE(catalogueCrop(1, 1)->selected);

    // A sixth add is refused with a tip, and the refused crop stays unmarked.
    add(3, 1);
    waitForOverlay("最多添加5种作物");
    EXPECT_EQ(tags().size(), 5u);
    EXPECT_FALSE(catalogueCrop(3, 1)->selected);

    // Tapping a tag removes its crop and clears its mark, which leaves room for 梨.
    kit::testing::tap(*tag(1));
    EXPECT_EQ(tags(), (std::vector<std::string>{"水稻", "玉米", "辣椒", "苹果"}));
    EXPECT_FALSE(catalogueCrop(0, 1)->selected);
    EXPECT_FALSE(listRow(0, 1)->addBtn()->isHidden()) << "the list shows it can be added again";
    add(3, 1);
    EXPECT_EQ(tags().back(), "梨");

    // Removes tags until none are left; the bar then collapses to zero height and the strip hides.
    while (!tags().empty())
        kit::testing::tap(*tag(0));
    EXPECT_EQ(bottomBarHeight(), 0);
    EXPECT_TRUE(picker->storageView()->isHidden());
}

TEST_F(DDFollowCropControllerTest, MoreThanFiveFollowedCropsAllOpenInTheStrip)
{
    loadCatalogue();
    // Six followed crops from the record all show, past the limit. An add is refused until two
    // tags are removed, going from six to four, and then one add makes five.
    signInFollowing("7", {"1", "2", "3", "4", "11", "13"});
    open();
    EXPECT_EQ(tags().size(), 6u);
    add(1, 1);
    waitForOverlay("最多添加5种作物");
    kit::testing::tap(*tag(0));
    kit::testing::tap(*tag(0));
    add(1, 1);
    EXPECT_EQ(tags().back(), "辣椒");
}

TEST_F(DDFollowCropControllerTest, SearchesNamesAndLowerCasePinyinOverTheWholeCatalogue)
{
    loadCatalogue();
    open();
    auto& bar = *picker->searchBar();
    // Focusing the search field shows the cover over the picker at full alpha.
    kit::testing::tap(bar.searchField());
    auto cover = picker->searchBarCover();
    EXPECT_EQ(cover->alpha(), 1);
    auto& results = *picker->searchTableView();

    struct Case {
        const char* typed;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"番茄", {"番茄", "番茄"}}, // listed in two categories
        {"QIE", {"番茄", "茄子", "番茄"}}, // capitals typed are lower-cased
        {"  gua ", {"黄瓜"}},
        {"jiao", {}}, // only a capital in the pinyin: found by its name only
        {"辣", {"辣椒"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The field is cleared before each case, so typed text does not build up across cases.
        bar.searchField().setText("");
        kit::testing::typeText(c.typed);
        std::vector<std::string> names;
        for (const auto& crop : picker->searchedCrop())
            names.push_back(crop->name);
        EXPECT_EQ(names, c.found);
        // The results table shows exactly as many rows as searchedCrop returns.
        EXPECT_EQ(results.numberOfRowsInSection(0), int(c.found.size()));
    }

    // Pressing return ends the search: focus goes and the cover fades to 0. A new tap brings back
    // the same cover object.
    kit::testing::typeText("\n");
    settle();
    EXPECT_FALSE(bar.isFirstResponder());
    EXPECT_EQ(cover->alpha(), 0);
    kit::testing::tap(bar.searchField());
    EXPECT_EQ(cover->alpha(), 1);
    EXPECT_EQ(picker->searchBarCover(), cover) << "one cover, made once";
}

TEST_F(DDFollowCropControllerTest, ACropAddedFromTheSearchLosesItsAddButtonInTheListToo)
{
    loadCatalogue();
    open();
    auto listed = listRow(1, 0);
    ASSERT_FALSE(listed->addBtn()->isHidden());
    kit::testing::tap(picker->searchBar()->searchField());
    kit::testing::typeText("fanqie");
    // "fanqie" finds 番茄 twice, because key 11 is listed both under 蔬菜 and under 果树.
    auto found = row(*picker->searchTableView(), {0, 0});
    kit::testing::tap(*found->addBtn());
    EXPECT_TRUE(picker->searchBar()->isFirstResponder()) << "the button's tap is not the cover's";
    EXPECT_EQ(tags(), (std::vector<std::string>{"番茄"}));
    EXPECT_TRUE(found->addBtn()->isHidden());
    auto secondListing = row(*picker->searchTableView(), {0, 1}); // the same key in another category
    // The second listing has the same key, so it is refused with kAlreadyChosenTip as an Info
    // overlay and the strip is unchanged.
    kit::testing::tap(*secondListing->addBtn());
    EXPECT_EQ(tags(), (std::vector<std::string>{"番茄"}));
    waitForOverlay(DDFollowCropController::kAlreadyChosenTip);
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);

    // A tap on the results away from any button ends the search.
    kit::testing::tap(*picker->searchTableView()); // on no button: ends the search
    settle();
    EXPECT_FALSE(picker->searchBar()->isFirstResponder());
    // The list row for the same crop also hides its button, and the 果树 copy at (3, 2) is refused
    // as well, so the strip keeps one tag.
    EXPECT_TRUE(listRow(1, 0)->addBtn()->isHidden());
    kit::testing::tap(*listRow(3, 2)->addBtn());
    EXPECT_EQ(tags().size(), 1u);
}

TEST_F(DDFollowCropControllerTest, TheMenuAndTheListMoveTogether)
{
    loadCatalogue();
    open();
    auto& menu = *picker->menuTableView();
    auto& list = *picker->detailTableView();

    // Tapping 果树 scrolls the list. After 0.3 s the menu still shows the tapped row instead of
    // following the moving list.
    kit::testing::tap(*menu.cellForRowAtIndexPath({0, 3}));
    kit::testing::advance(0.3);
    EXPECT_EQ(menu.indexPathForSelectedRow(), (kit::IndexPath{0, 3})) << "the tapped row stays while the list moves";
    EXPECT_EQ(picker->currentIndex(), 3);
    const auto shown = list.indexPathsForVisibleRows();
    EXPECT_NE(std::find(shown.begin(), shown.end(), kit::IndexPath{3, 0}), shown.end());
    // The last section is too short to bring its header to the top, so the list stops at its
    // largest offset.
    EXPECT_EQ(list.contentOffset().y, list.contentSize().height - list.bounds().height()) << "as far as it goes";

    // Once kMenuTapHold has passed, scrolling the list drives the menu's selection again.
    kit::testing::advance(DDFollowCropController::kMenuTapHold);
    list.setContentOffset({0, 0});
    kit::testing::runUntilIdle();
    EXPECT_EQ(menu.indexPathForSelectedRow(), (kit::IndexPath{0, 0}));
    // An offset 40 points into section 1 selects menu row 1.
    list.setContentOffset({0, list.rectForHeaderInSection(1).minY() + 40});
    kit::testing::runUntilIdle();
    EXPECT_EQ(menu.indexPathForSelectedRow(), (kit::IndexPath{0, 1}));

    // A category without crops: its header comes up, nothing breaks.
    kit::testing::tap(*menu.cellForRowAtIndexPath({0, 2}));
    settle();
    EXPECT_EQ(menu.indexPathForSelectedRow(), (kit::IndexPath{0, 2}));
    // The empty section's header comes up, so the list moves at least past section 1's header.
    EXPECT_GE(list.contentOffset().y, list.rectForHeaderInSection(1).maxY());
}

// The tapped category's header stands at the top of the list, its first crop right under it.
TEST_F(DDFollowCropControllerTest, ATappedCategoryShowsItsHeaderAtTheTop)
{
    loadCatalogue();
    open();
    auto& list = *picker->detailTableView();
    kit::testing::tap(*picker->menuTableView()->cellForRowAtIndexPath({0, 1}));
    settle();
    auto header = list.headerViewForSection(1);
    ASSERT_NE(header, nullptr);
    // The header is pinned at the list's offset, and the first crop's row begins at the header's
    // bottom edge.
    EXPECT_EQ(header->frame().minY(), list.contentOffset().y);
    EXPECT_EQ(list.rectForRowAtIndexPath({1, 0}).minY(), header->frame().maxY());
    EXPECT_NE(kit::testing::findViewByText(*header, "蔬菜"), nullptr);
}

TEST_F(DDFollowCropControllerTest, WithoutACatalogueNothingIsListedOrSelectedAndFinishingStillWorks)
{
    // A null entry means no catalogue is loaded in that pass; "[]" loads an empty one.
    for (const char* catalogue : {static_cast<const char*>(nullptr), "[]"}) {
        SCOPED_TRACE(catalogue ? catalogue : "none");
        if (catalogue)
            loadCatalogue(catalogue);
        signInFollowing("7", {"1", "2"});
        open();
        settle();
        EXPECT_EQ(picker->menuTableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(picker->detailTableView()->numberOfSections(), 0);
        EXPECT_EQ(picker->menuTableView()->indexPathForSelectedRow(), std::nullopt);
        // With no catalogue to match against, the tags are the record's own placeholder names.
        EXPECT_EQ(tags(), (std::vector<std::string>{"作物1", "作物2"})) << "the user record's own crops";
        kit::testing::tap(picker->searchBar()->searchField());
        kit::testing::typeText("a");
        EXPECT_TRUE(picker->searchedCrop().empty());

        service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
        picker->finishAction();
        waitForOverlay("关注成功");
        // The keys are sent joined by commas in strip order.
        EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "1,2");
        // Ends the pass: focus off, picker popped and released, so the next pass starts clean.
        picker->searchBar()->resignFirstResponder();
        stack->popToRootViewController(false);
        picker.reset();
        settle();
    }
}

TEST_F(DDFollowCropControllerTest, FinishingSendsTheStripOnceAndMakesItTheUsersCrops)
{
    loadCatalogue();
    auto user = signInFollowing("7", {"2"});
    int announcements = 0;
    // The observer is called once with the current value on subscribing and again on each change;
    // token keeps it subscribed.
    auto token = DDUserManager::sharedInstance().observeUser([&](const auto&) { ++announcements; });
    open();
    add(1, 3);
    add(0, 0);
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    // Holding keeps the answer back until release, so the request stays on its way.
    service.hold("/user/submit/fillinfo");
    picker->finishAction();
    picker->finishAction(); // a second tap while the first is on its way
    // Waits, up to the guard time, until exactly one request has been sent.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return sent() == 1; }, tillora::test::kExchangeGuardSeconds));
    service.release("/user/submit/fillinfo");
    waitForOverlay("关注成功");
    picker->finishAction(); // and one while the success shows
    kit::testing::runUntilIdle();
    EXPECT_EQ(sent(), 1u);
    // "2,14,1" is the strip's order: the followed 小麦 first, then 茄子, then 水稻 as added.
    EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "2,14,1");

    ASSERT_EQ(user->gzzuowu.size(), 3u);
    // The user's list holds the catalogue's own crop object, which is also flagged followed.
    EXPECT_EQ(user->gzzuowu[1], catalogueCrop(1, 3));
    EXPECT_TRUE(catalogueCrop(1, 3)->followed);
    EXPECT_EQ(announcements, 2) << "the current value, then the change";

    // The pop comes at kPopDelay: 0.1 s before it the picker is still on top, and 0.1 s after it
    // the picker is gone.
    kit::testing::advance(DDFollowCropController::kPopDelay - 0.1);
    EXPECT_EQ(stack->topViewController(), picker.get());
    kit::testing::advance(0.2);
    settle();
    EXPECT_NE(stack->topViewController(), picker.get());
    picker.reset();
    // Releasing the picker clears the selected mark, but the followed flag stays.
    EXPECT_FALSE(catalogueCrop(1, 3)->selected) << "released: out of every strip";
    EXPECT_TRUE(catalogueCrop(1, 3)->followed);
}

TEST_F(DDFollowCropControllerTest, AStripChangedWhileTheLastIsOnItsWayGoesAfterItAndIsWhatStays)
{
    loadCatalogue();
    auto user = signInFollowing("7", {"2"});
    open();
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    service.hold("/user/submit/fillinfo");
    picker->finishAction();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return sent() == 1; }, tillora::test::kExchangeGuardSeconds));

    // The user thinks again: 水稻 in place of 小麦, then "完成" once more.
    kit::testing::tap(*tag(0));
    add(0, 0);
    picker->finishAction();
    kit::testing::runUntilIdle();
    EXPECT_EQ(sent(), 1u) << "it waits for the first";

    service.release("/user/submit/fillinfo");
    waitForOverlay("关注成功");
    // Only after the first answer does the second request go out.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return sent() == 2; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "1");
    kit::testing::advance(DDFollowCropController::kPopDelay + 0.1);
    settle();
    // The first success does not pop the picker while a later strip is still unsent.
    EXPECT_EQ(stack->topViewController(), picker.get()) << "the last choice is still on its way";

    service.release("/user/submit/fillinfo");
    waitForOverlay("关注成功");
    ASSERT_EQ(user->gzzuowu.size(), 1u);
    EXPECT_EQ(user->gzzuowu[0], catalogueCrop(0, 0));
    // After the second success the user follows 水稻 alone, and 小麦 loses its mark.
    EXPECT_FALSE(catalogueCrop(0, 1)->selected) << "小麦 is followed no more";
    kit::testing::advance(DDFollowCropController::kPopDelay + 0.1);
    settle();
    EXPECT_NE(stack->topViewController(), picker.get());
}

TEST_F(DDFollowCropControllerTest, AFailedFinishKeepsEverythingAndMayBeSentAgain)
{
    loadCatalogue();
    auto user = signInFollowing("7", {"2"});
    open();
    kit::testing::tap(*tag(0));
    // A non-zero errNo shows errmsg as the overlay, and the user's crops stay as they were.
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":7,"errmsg":"服务器忙"})");
    picker->finishAction();
    waitForOverlay("服务器忙");
    // The empty strip is sent as an empty field.
    EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "") << "an empty strip";
    EXPECT_EQ(user->gzzuowu.size(), 1u);

    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    picker->finishAction();
    waitForOverlay("关注成功");
    EXPECT_EQ(sent(), 2u);
    // The retry succeeds and the user's list becomes empty.
    EXPECT_TRUE(user->gzzuowu.empty());
}

TEST_F(DDFollowCropControllerTest, FinishingSignedOutSendsAfterSignInWhatTheStripHoldsThen)
{
    registerPeopleScreens();
    loadCatalogue();
    EXPECT_NE(finishSignedOut(), nullptr);
    EXPECT_EQ(sent(), 0u);

    // Removes 水稻 while the sign-in form is up, so what gets sent is the strip at sign-in time,
    // "2", not the strip at the tap.
    picker->removeTag(tag(0)); // the strip changes beneath the sign-in
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    auto user = signInFollowing("8", {});
    // Finishing the sign-in releases the finish that was waiting for it.
    DDUserManager::sharedInstance().callLoginFinishBLock();
    waitForOverlay("关注成功");
    EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "2");
    EXPECT_EQ(user->gzzuowu.size(), 1u);
}

TEST_F(DDFollowCropControllerTest, ACropNoLongerFollowedAfterASignInAtFinishingCanBeAddedAgain)
{
    registerPeopleScreens();
    loadCatalogue();
    open();
    add(0, 0);
    picker->finishAction();
    settle();
    // The form is dismissed here; the sign-in itself is done below with signInFollowing and the
    // login-finish call.
    stack->dismissViewController(false); // the sign-in, done below by hand
    settle();

    // The user signing in follows 玉米; the strip, 水稻 alone, replaces it.
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    auto user = signInFollowing("8", {"3"});
    // The user who signs in follows 玉米, so 玉米 is marked as soon as they become current.
    ASSERT_TRUE(catalogueCrop(0, 2)->selected);
    DDUserManager::sharedInstance().callLoginFinishBLock();
    waitForOverlay("关注成功");
    EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "1");
    ASSERT_EQ(user->gzzuowu.size(), 1u);
    EXPECT_FALSE(catalogueCrop(0, 2)->selected) << "玉米 is followed no more";
    kit::testing::advance(DDFollowCropController::kPopDelay);
    settle();
    picker.reset();
    settle();

    // A fresh picker shows the user's new strip, and 玉米 can be added again.
    open();
    EXPECT_EQ(tags(), (std::vector<std::string>{"水稻"}));
    add(0, 2);
    EXPECT_EQ(tags(), (std::vector<std::string>{"水稻", "玉米"}));
}

TEST_F(DDFollowCropControllerTest, AFinishOnItsWayIsTakenInAfterThePickerIsGone)
{
    loadCatalogue();
    auto user = signInFollowing("7", {"2"});
    int announcements = 0;
    auto token = DDUserManager::sharedInstance().observeUser([&](const auto&) { ++announcements; });
    open();
    add(0, 2);
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    service.hold("/user/submit/fillinfo");
    picker->finishAction();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return sent() == 1; }, tillora::test::kExchangeGuardSeconds));

    // The weak pointer proves the picker was destroyed while its request was still held; the
    // answer must still update the user.
    std::weak_ptr<DDFollowCropController> gone = picker;
    stack->popViewController(false);
    picker.reset();
    settle();
    ASSERT_TRUE(gone.expired());

    service.release("/user/submit/fillinfo");
    waitForOverlay("关注成功");
    ASSERT_EQ(user->gzzuowu.size(), 2u);
    EXPECT_EQ(user->gzzuowu[1], catalogueCrop(0, 2));
    EXPECT_EQ(announcements, 2) << "the current value, then the change";
    EXPECT_EQ(sent(), 1u);
}

TEST_F(DDFollowCropControllerTest, AFinishHeldAtTheSignInGoesOnceAfterThePickerIsLeft)
{
    struct Case {
        const char* answer;
        const char* overlay;
        std::vector<std::string> followedAfter;
    };
    const Case cases[] = {
        {R"({"errNo":0})", "关注成功", {"1", "2"}},
        {R"({"errNo":7,"errmsg":"服务器忙"})", "服务器忙", {"3"}},
    };
    registerPeopleScreens();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        loadCatalogue();
        // Each pass starts signed out, so finishing opens the sign-in form.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        auto* form = finishSignedOut();
        ASSERT_NE(form, nullptr);

        // The user closes the sign-in and leaves the picker; the gate must not keep it.
        const std::size_t before = sent();
        // Closing the form and leaving the picker must neither lose the held finish nor keep the
        // picker alive.
        form->closeAction();
        settle();
        stack->popViewController(false);
        std::weak_ptr<DDFollowCropController> left = picker;
        picker.reset();
        settle();
        ASSERT_TRUE(left.expired());

        service.answerJSON("/user/submit/fillinfo", c.answer);
        auto user = signInFollowing("8", {"3"});
        DDUserManager::sharedInstance().callLoginFinishBLock();
        waitForOverlay(c.overlay);
        EXPECT_EQ(sent(), before + 1);
        // The held strip, 水稻 and 小麦, is sent once after the later sign-in.
        EXPECT_EQ(service.lastRequest("/user/submit/fillinfo")->field("gzzuowu"), "1,2");
        std::vector<std::string> followed;
        for (const auto& crop : user->gzzuowu)
            followed.push_back(crop->key);
        EXPECT_EQ(followed, c.followedAfter);
    }
}

TEST_F(DDFollowCropControllerTest, LeavingWithoutFinishingClearsTheMarksAndSendsNothing)
{
    loadCatalogue();
    auto user = signInFollowing("7", {"21"});
    open();
    // Adds 大豆, then leaves without finishing.
    add(0, 3);
    stack->popViewController(false);
    picker.reset();
    settle();
    EXPECT_FALSE(catalogueCrop(0, 3)->selected);
    // 苹果, marked because the user follows it, is cleared too once the picker is gone.
    EXPECT_FALSE(catalogueCrop(3, 0)->selected);
    EXPECT_EQ(user->gzzuowu.size(), 1u);
    EXPECT_EQ(sent(), 0u);
}

TEST_F(DDFollowCropControllerTest, AnotherUserOnTheSameDeviceMayPickTheFirstUsersCrops)
{
    loadCatalogue();
    signInFollowing("7", {"1", "11"});
    // Signing in marks the user's followed crops in the catalogue.
    EXPECT_TRUE(catalogueCrop(0, 0)->selected);
    DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
    signInFollowing("8", {});
    open();
    EXPECT_TRUE(tags().empty());
    // The second user's picker must offer 水稻, despite the mark left by the first user.
    ASSERT_FALSE(listRow(0, 0)->addBtn()->isHidden());
    add(0, 0);
    EXPECT_EQ(tags(), (std::vector<std::string>{"水稻"}));
}

TEST_F(DDFollowCropControllerTest, APartlyMatchedUserLeavesNoCropMarkedAfterThePicker)
{
    loadCatalogue();
    auto user = signInFollowing("7", {"1", "99"});
    // Key 99 is not in the catalogue, so its tag keeps the record's placeholder name.
    ASSERT_TRUE(catalogueCrop(0, 0)->selected) << "found, though the list is kept as mapped";
    open();
    EXPECT_EQ(tags(), (std::vector<std::string>{"水稻", "作物99"}));
    stack->popViewController(false);
    picker.reset();
    settle();
    // Leaving must clear the mark even though only part of the user's list matched the catalogue.
    EXPECT_FALSE(catalogueCrop(0, 0)->selected);
}

} // namespace croppicker
