/*
 * Tests the base card controller that the own and the other user's cards build on. setUser fills
 * the cover and detail views, shows fallback texts for empty fields and an empty state without a
 * user. setSex and the followed and isFans flags choose the images. Counts, share and back act
 * only with a record. Further tests check the cover's layout across phone sizes, the avatar's
 * shadow ring, and the header that stretches and blurs as the table scrolls. SetUp pushes one card
 * per test; the layout tests push their own card on each device and restore the device at the end.
 */
#include "app/people/UserCard/DDUserCardController.h"

#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/people/Fans/DDFansListController.h"
#include "app/people/UserCard/DDParallaxHeaderView.h"
#include "app/questions/List/DDMyReplyController.h"
#include "app/resources/DDImages.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StatusBar.h"
#include "tests/app/people/UserCard/CardFixture.h"

#include <algorithm>

namespace cardbase {

class UserCardTest : public CardFixture {
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // Pushed in SetUp so the views exist before each test calls setUser.
        push(card);
    }

    std::shared_ptr<DDUserCardController> card = std::make_shared<DDUserCardController>();
};

TEST_F(UserCardTest, FillsEveryWidgetFromTheRecord)
{
    card->setUser(userOf({{"id", 42}, {"name", "李建国"}, {"sex", 1}, {"express", "病虫害早发现早防治。"},
        {"intro", "从事水稻病虫害研究。"}, {"character", "植保研究员"}, {"haunt", "湖南农业大学"}, {"followcount", "3"},
        {"fanscount", "12"}, {"hotrcount", "5"}, {"loginDays", 60}, {"rcount", "31"}, {"qcount", "4"}}));
    EXPECT_EQ(card->coverView()->nameLabel()->text(), "李建国");
    EXPECT_EQ(card->coverView()->signLabel()->text(), "病虫害早发现早防治。");
    EXPECT_EQ(card->detailView()->introLabel()->text(), "从事水稻病虫害研究。");
    EXPECT_EQ(card->detailView()->careerLabel()->text(), "植保研究员");
    EXPECT_EQ(card->detailView()->locationLabel()->text(), "湖南农业大学");
    EXPECT_EQ(card->coverView()->followNumBtn()->titleForState(kit::ControlState::Normal), "3");
    EXPECT_EQ(card->coverView()->fansNumBtn()->titleForState(kit::ControlState::Normal), "12");
    EXPECT_EQ(card->coverView()->hotQuestionListBtn()->titleForState(kit::ControlState::Normal), "5");
    // loginDays 60 is put into the activity sentence; the counts arrive as strings and are shown
    // as given.
    EXPECT_EQ(card->detailView()->activityNumLabel()->text(), "已连续登录60天");
    EXPECT_EQ(card->detailView()->answerNumLabel()->text(), "31");
    EXPECT_EQ(card->detailView()->askNumLabel()->text(), "4");
    // Sex code 1 gives the male icon.
    EXPECT_EQ(card->coverView()->sexIcon()->image(), DDImages::imageNamed("mine_sex_male"));
    // The captions and row titles are on the card.
    for (const char* text :
        {"关注", "粉丝", "热门回答", "活跃度", "身份", "常出没地点", "简介", "他的回答", "他的提问"})
        EXPECT_NE(kit::testing::findViewByText(*card->view(), text), nullptr) << text;
}

TEST_F(UserCardTest, EmptyFieldsShowTheirFallbacks)
{
    struct Case {
        const char* what;
        kit::Value fields;
        const char* sign;
        const char* intro;
        const char* place;
        const char* career;
        const char* activity;
    };
    // A missing intro and an intro of only blanks show different fallbacks, so both are checked. A
    // missing loginDays reads as 0 days.
    const Case cases[] = {
        {"nothing filled in", {{"id", 7}, {"name", "马玉梅"}}, "这个人很懒，什么都没留下...", "未填写", "还未设置",
            "还未设置", "已连续登录0天"},
        {"an introduction of blanks", {{"id", 7}, {"intro", " \n "}, {"haunt", "新疆"}, {"loginDays", 2}},
            "这个人很懒，什么都没留下...", "还未设置", "新疆", "还未设置", "已连续登录2天"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card->setUser(userOf(c.fields));
        EXPECT_EQ(card->coverView()->signLabel()->text(), c.sign);
        EXPECT_EQ(card->detailView()->introLabel()->text(), c.intro);
        EXPECT_EQ(card->detailView()->locationLabel()->text(), c.place);
        EXPECT_EQ(card->detailView()->careerLabel()->text(), c.career);
        EXPECT_EQ(card->detailView()->activityNumLabel()->text(), c.activity);
    }
    // Without a record the card is empty again.
    card->setUser(nullptr);
    EXPECT_EQ(card->coverView()->nameLabel()->text(), "");
    // Without a user the signature placeholder differs from the one shown for a user with an empty
    // express.
    EXPECT_EQ(card->coverView()->signLabel()->text(), "暂无签名");
    EXPECT_EQ(card->detailView()->introLabel()->text(), "还未设置");
    EXPECT_EQ(card->coverView()->fansNumBtn()->titleForState(kit::ControlState::Normal), "");
}

// The white ring under the avatar lies exactly on it and casts the avatar's shadow downwards.
TEST_F(UserCardTest, TheAvatarRingGivesTheAvatarItsShadow)
{
    DDImageView& avatar = *card->coverView()->avatarView();
    // The picture is the header's; the avatar and its ring stand on the cover laid over it.
    kit::View& cover = *card->headerView();
    // The ring is the sibling just before the avatar in its superview, so it is drawn underneath.
    // The check against begin makes sure such a sibling exists.
    const auto& siblings = avatar.superview()->subviews();
    const auto at = std::find_if(siblings.begin(), siblings.end(), [&](auto& v) { return v.get() == &avatar; });
    ASSERT_NE(at, siblings.begin());
    kit::View& ring = **(at - 1);
    cover.layoutIfNeeded();
    // Checked after layout, because the ring must follow the avatar's frame.
    EXPECT_EQ(ring.frame(), avatar.frame());

    // How much darker the shadow makes the cover just below and just above the avatar.
    const kit::Rect frame = avatar.frame();
    // Reads the summed RGB of one pixel in the avatar's centre column, first with the ring's
    // shadow and then with its opacity at 0, and returns the difference. Coordinates are scaled
    // because snapshots are in pixels. The opacity is set back to 0.5 afterwards.
    auto darkening = [&](double y) {
        auto level = [&](const kit::Image& shot) {
            const kit::Pixel p = shot.pixel(int(frame.midX() * shot.scale()), int(y * shot.scale()));
            return p.red + p.green + p.blue;
        };
        const int shadowed = level(kit::snapshot(cover));
        ring.setShadowOpacity(0);
        const int plain = level(kit::snapshot(cover));
        ring.setShadowOpacity(0.5);
        return plain - shadowed;
    };
    // One point below and one point above the avatar's frame.
    const int below = darkening(frame.maxY() + 1), above = darkening(frame.minY() - 1);
    EXPECT_GT(below, 60);
    // Below must darken by more than 60 summed levels and by more than twice what it darkens
    // above, so the shadow falls downwards.
    EXPECT_GT(below, 2 * above);
}

// On every phone the avatar stays below the status bar and the follow tab clear of the share button.
TEST_F(UserCardTest, TheCoverLeavesRoomForTheStatusBarAndTheTopButtonsOnEveryPhone)
{
    // The current device is saved so that it can be restored after the loop.
    const std::string device = kit::Screen::main().deviceName();
    for (const char* phone : {"iphone4", "iphone5", "iphone6", "iphone6plus"}) {
        SCOPED_TRACE(phone);
        ASSERT_TRUE(kit::Screen::main().selectDevice(phone));
        // The window is resized to each phone's screen before a fresh card is pushed.
        window->setFrame(kit::Screen::main().bounds());
        auto shown = std::make_shared<DDUserCardController>();
        push(shown);
        settle();
        auto inWindow = [](const kit::View& view) { return view.convertRect(view.bounds(), nullptr); };
        const kit::Rect avatar = inWindow(*shown->coverView()->avatarView());
        // The avatar's top must not rise into the status bar.
        EXPECT_GE(avatar.minY(), kit::StatusBarHeight);
        EXPECT_FALSE(inWindow(*shown->followBtn()).intersects(inWindow(*shown->shareBtn())));
        // The avatar is centred horizontally on every width.
        EXPECT_DOUBLE_EQ(avatar.midX(), kit::Screen::main().bounds().width() / 2);
        stack->popViewController(false);
        settle();
    }
    // Restores the device for the tests that follow.
    kit::Screen::main().selectDevice(device);
}

// A value too long for its row gives way to the row's title, on narrow phones and wide ones.
TEST_F(UserCardTest, LongValuesStopShortOfTheirRowTitlesOnEveryPhone)
{
    const std::string device = kit::Screen::main().deviceName();
    for (const char* phone : {"iphone4", "iphone6", "iphone6plus"}) { // 320, 375 and 414 points wide
        SCOPED_TRACE(phone);
        ASSERT_TRUE(kit::Screen::main().selectDevice(phone));
        window->setFrame(kit::Screen::main().bounds());
        auto shown = std::make_shared<DDUserCardController>();
        push(shown);
        // Besides the two long texts, a 13-digit loginDays makes the activity value long too.
        shown->setUser(userOf({{"id", 42}, {"name", "孙桂花"}, {"loginDays", 1234567890123LL},
            {"character", "大棚蔬菜种植合作社理事长兼农技推广站特聘植保员"},
            {"haunt", "内蒙古自治区呼和浩特市赛罕区大学西路农牧业科学院试验田"}}));
        settle();
        auto rows = shown->detailView();
        const std::pair<const char*, std::shared_ptr<kit::Label>> cases[] = {
            {"活跃度", rows->activityNumLabel()},
            {"身份", rows->careerLabel()},
            {"常出没地点", rows->locationLabel()},
        };
        for (const auto& [title, value] : cases) {
            SCOPED_TRACE(title);
            auto titleLabel = kit::testing::findViewByText(*rows, title);
            ASSERT_NE(titleLabel, nullptr);
            const kit::Rect titleFrame = titleLabel->convertRect(titleLabel->bounds(), nullptr);
            const kit::Rect valueFrame = value->convertRect(value->bounds(), nullptr);
            // Each value starts at least 10 points right of its title and ends 18 points short of
            // the screen edge, for example at 302 on a 320-point phone.
            EXPECT_GE(valueFrame.minX(), titleFrame.maxX() + 10);
            EXPECT_DOUBLE_EQ(valueFrame.maxX(), kit::Screen::main().bounds().width() - 18);
        }
        stack->popViewController(false);
        settle();
    }
    kit::Screen::main().selectDevice(device);
}

TEST_F(UserCardTest, SexCodesSetOrClearTheIconAndOthersLeaveIt)
{
    struct Step {
        std::uint64_t sex;
        const char* image; // nullptr: no image
    };
    const Step steps[] = {
        {1, "mine_sex_male"}, {3, "mine_sex_male"}, {2, "mine_sex_female"}, {0, nullptr}, {3, nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sex);
        card->setSex(s.sex);
        EXPECT_EQ(card->coverView()->sexIcon()->image(), s.image ? DDImages::imageNamed(s.image) : nullptr);
    }
}

TEST_F(UserCardTest, TheFollowImageShowsTheThreeStates)
{
    struct Case {
        bool followed;
        bool isFans;
        const char* image;
        const char* said; // to finders and screen readers: the picture's text
    };
    // Followed with isFans gives the mutual image and followed alone gives the followed image. Not
    // followed gives the follow image whatever isFans is.
    const Case cases[] = {
        {true, true, "mine_follow_each", "互相关注"},
        {true, false, "mine_followed", "已关注"},
        {false, true, "mine_follow", "+ 关注"},
        {false, false, "mine_follow", "+ 关注"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        card->setUser(userOf({{"id", 9}, {"followed", c.followed}, {"isFans", c.isFans}}));
        EXPECT_EQ(card->followBtn()->imageForState(kit::ControlState::Normal), DDImages::imageNamed(c.image));
        // The button is found by its accessibility text, which must match the image shown.
        EXPECT_EQ(kit::testing::findViewByText(*card->view(), c.said), card->followBtn());
    }
}

// A picture set on avatarImg is shown as it is, and the thumbnail URL is not fetched. Once it is
// cleared, a default image shows and the thumbnail is then requested from the service.
TEST_F(UserCardTest, APictureJustPickedShowsWithoutALoad)
{
    auto picked = std::make_shared<kit::Image>(8, 8);
    auto user = userOf({{"id", 9}, {"portraitThumb", service.baseURL() + "/thumb.jpg"}});
    user->avatarImg = picked;
    card->setUser(user);
    settle();
    EXPECT_EQ(card->coverView()->avatarView()->image().get(), picked.get());
    EXPECT_TRUE(service.requests("/thumb.jpg").empty());

    user->avatarImg = nullptr;
    card->setUser(user);
    EXPECT_NE(card->coverView()->avatarView()->image().get(), picked.get())
        << "a default avatar until the thumbnail comes";
    EXPECT_NE(card->coverView()->avatarView()->image(), nullptr);
    waitFor([&] { return !service.requests("/thumb.jpg").empty(); }, "the thumbnail is asked for");
}

TEST_F(UserCardTest, TheCountsOpenTheirListsOnlyWithARecord)
{
    // Without a record the three count actions push nothing.
    card->followListAction();
    card->fansListAction();
    card->hotQuestionAction();
    EXPECT_EQ(top(), card);

    // The id given as the string "42" reaches each list as kit::Value(42).
    card->setUser(userOf({{"id", "42"}}));
    struct Case {
        std::function<void()> tap;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
    };
    const Case cases[] = {
        {[&] { kit::testing::tap(*card->coverView()->followNumBtn()); },
            [](auto& screen) {
                auto list = std::dynamic_pointer_cast<DDFollowListController>(screen);
                return list && list->uid() == kit::Value(42);
            }},
        {[&] { kit::testing::tap(*card->coverView()->fansNumBtn()); },
            [](auto& screen) {
                auto list = std::dynamic_pointer_cast<DDFansListController>(screen);
                // The extra cast keeps a follow list from passing the fans check.
                return list && !std::dynamic_pointer_cast<DDFollowListController>(screen) &&
                    list->uid() == kit::Value(42);
            }},
        {[&] { kit::testing::tap(*card->coverView()->hotQuestionListBtn()); },
            [](auto& screen) {
                auto list = std::dynamic_pointer_cast<DDUserHotQuestionController>(screen);
                return list && list->uid() == kit::Value(42);
            }},
    };
    for (const Case& c : cases) {
        c.tap();
        EXPECT_TRUE(c.opened(top()));
        // Returns to the card so that each tap starts from it.
        stack->popToViewController(*card, false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(UserCardTest, SharingSaysWhoTheUserIs)
{
    struct Case {
        const char* what;
        kit::Value fields;
        const char* title;
        const char* content;
        bool thumbnail;
    };
    // Worked example: the title is "我是" + name + ", " + the express, or the lazy fallback when
    // there is no express. The content is the express or that fallback. The url carries uid 42,
    // and the image is the thumbnail URL, or the app icon when there is none.
    const Case cases[] = {
        {"with a signature and a picture",
            {{"id", 42}, {"name", "李建国"}, {"express", "尽管问。"},
                {"portraitThumb", "http://pics.example/u42_t.jpg"}},
            "我是李建国, 尽管问。", "尽管问。", true},
        {"without either", {{"id", 42}, {"name", "李建国"}}, "我是李建国, 这个人很懒，什么都没留下...",
            "这个人很懒，什么都没留下...", false},
    };
    // With no record, shareAction shows no sheet.
    card->shareAction();
    settle();
    EXPECT_EQ(shownShareSheet(), nullptr) << "nothing to share without a record";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card->setUser(userOf(c.fields));
        kit::testing::tap(*card->shareBtn());
        settle();
        auto sheet = shownShareSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title(), c.title);
        EXPECT_EQ(sheet->content(), c.content);
        EXPECT_EQ(sheet->url(), "http://web.example/expertpc?uid=42");
        if (c.thumbnail)
            EXPECT_EQ(sheet->image(), TLShareView::ShareImage(std::string("http://pics.example/u42_t.jpg")));
        else
            EXPECT_EQ(sheet->image(), TLShareView::ShareImage(DDImages::imageNamed("appIcon")));
        // Tapping the background closes the sheet so the next case opens its own.
        kit::testing::tap(*sheet->bgView());
        settle();
    }
}

TEST_F(UserCardTest, TheBarHidesWhileTheCardShowsAndBackPops)
{
    settle();
    // The navigation bar hides while the card is on top.
    EXPECT_TRUE(stack->isNavigationBarHidden());
    auto back = kit::testing::findViewByName(*card->view(), "card_back");
    ASSERT_NE(back, nullptr);
    // The card's own back control, found by its view name, pops the card; the stack is left with
    // its root and the bar shows again.
    kit::testing::tap(*back);
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(stack->isNavigationBarHidden());
}

TEST_F(UserCardTest, PullingStretchesTheCoverAndPushingBlursIt)
{
    auto header = card->headerView();
    ASSERT_NE(header, nullptr);
    const double height = header->bounds().height();
    auto& table = *card->tableView();

    // Pulling down 60 points stretches the image by 60 and moves its top 60 above the header, with
    // no blur.
    table.setContentOffset({0, -60});
    card->scrollViewDidScroll(table);
    EXPECT_DOUBLE_EQ(header->imageView()->frame().height(), height + 60);
    EXPECT_DOUBLE_EQ(header->imageView()->convertRect(header->imageView()->bounds(), header.get()).minY(), -60);
    EXPECT_DOUBLE_EQ(header->blurView()->alpha(), 0);

    // Scrolling up by half the header's height moves the image down by a quarter of that height
    // and sets the blur alpha to 0.5.
    table.setContentOffset({0, height / 2});
    card->scrollViewDidScroll(table);
    EXPECT_DOUBLE_EQ(header->imageView()->frame().minY(), height / 4) << "half the scroll speed";
    EXPECT_DOUBLE_EQ(header->blurView()->alpha(), 0.5);
}

} // namespace cardbase
