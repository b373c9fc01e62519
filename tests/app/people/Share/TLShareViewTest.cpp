/*
 * Checks the share sheet against a local share library registered for every target. Its answerer
 * records each target and record it receives, then answers with the state the test puts in
 * outcome. open shows the sheet over a plain screen and settles, and tapTarget taps a button found
 * by name and runs the loop so the answer is handled. Tests cover each target's record, how empty
 * values and pictures pass through, what the overlay reports for each outcome, and when the sheet
 * closes.
 */
#include "app/people/Share/TLShareView.h"

#include "app/resources/DDImages.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/ScreenFixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace sharesheet {

using kit::ShareContentType;
using kit::SharePlatform;
using kit::ShareState;

// One share the library received: the target and the record it was asked to share.
struct Shared {
    SharePlatform target;
    kit::ShareContent record;
};

// A phone whose share library is registered for every target and answers as the test says.
class ShareSheetTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        library->registerApp("key", {SharePlatform::SinaWeibo, SharePlatform::Wechat, SharePlatform::QQ},
            [](SharePlatform, kit::ShareAppInfo&) {});
        // Only a Fail outcome carries an error, whose message the sheet is expected to show;
        // Success and Cancel answer without one.
        library->setShareAnswerer(
            [this](SharePlatform target, const kit::ShareContent& record, kit::LocalShareService::ShareAnswer answer) {
                shared.push_back({target, record});
                answer(outcome,
                    outcome == ShareState::Fail ? std::optional<kit::Error>(kit::Error{"share", 3, "网络不给力"})
                                                : std::nullopt);
            });
        // Made current before the screen is shown, so every sheet opened afterwards shares through
        // this library.
        kit::ShareService::setCurrent(library);
        show(screen);
    }

    std::shared_ptr<TLShareView> open(
        std::string content, std::string title, std::string url, TLShareView::ShareImage image)
    {
        auto sheet =
            TLShareView::initWithShareContent(std::move(content), std::move(title), std::move(url), std::move(image));
        sheet->showInView(*screen->view());
        settle();
        return sheet;
    }

    void tapTarget(const std::string& name)
    {
        auto button = kit::testing::findViewByName(*window, name);
        ASSERT_TRUE(button) << name;
        kit::testing::tap(*button);
        // Running the loop after the tap lets the answer be handled before the test reads shared
        // or the overlay.
        kit::testing::runUntilIdle();
    }

    std::shared_ptr<kit::LocalShareService> library = std::make_shared<kit::LocalShareService>();
    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    std::vector<Shared> shared;
    // Success unless a test changes it, and it applies to every later share.
    ShareState outcome = ShareState::Success;
};

TEST_F(ShareSheetTest, EachTargetGetsItsRecord)
{
    // The same image address twice, once raw with a space and once escaped with percent codes and
    // a plus in place of the space.
    const std::string spaced = "http://pics.example/玉米 叶.jpg";
    const std::string escaped = "http://pics.example/%E7%8E%89%E7%B1%B3+%E5%8F%B6.jpg";
    struct Case {
        const char* button;
        SharePlatform target;
        std::string text;
        TLShareView::ShareImage image;
        TLShareView::ShareImage thumbnail;
        ShareContentType type;
    };
    // Per target, what the sheet puts in the record. WechatSession gets the escaped image and the
    // raw thumbnail, and SinaWeibo gets the raw image with no thumbnail. The other three get only
    // an escaped thumbnail. WechatSession and QQFriend are web pages; the rest are Auto.
    const Case cases[] = {
        {"微信好友", SharePlatform::WechatSession, "叶子发黄", escaped, spaced, ShareContentType::WebPage},
        {"朋友圈", SharePlatform::WechatTimeline, "叶子发黄", {}, escaped, ShareContentType::Auto},
        {"新浪微博", SharePlatform::SinaWeibo, "叶子发黄", spaced, {}, ShareContentType::Auto},
        {"QQ好友", SharePlatform::QQFriend, "叶子发黄", {}, escaped, ShareContentType::WebPage},
        {"QQ空间", SharePlatform::QZone, "叶子发黄", {}, escaped, ShareContentType::Auto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared for each case, so index 0 holds this case's record.
        shared.clear();
        auto sheet = open("叶子发黄", "玉米怎么了", "http://web.example/q?id=7", spaced);
        tapTarget(c.button);
        ASSERT_EQ(shared.size(), 1u);
        const auto& record = shared[0].record;
        EXPECT_EQ(shared[0].target, c.target);
        EXPECT_EQ(record.text, c.text);
        EXPECT_EQ(record.title, "玉米怎么了");
        EXPECT_EQ(record.url, std::optional<std::string>("http://web.example/q?id=7"));
        EXPECT_EQ(record.image, c.image);
        EXPECT_EQ(record.thumbnail, c.thumbnail);
        EXPECT_EQ(record.type, c.type);
        settle();
        EXPECT_EQ(sheet->superview(), nullptr) << "a success closes the sheet";
    }
}

// A target's name under its icon is part of its button: a finger on the name shares there too.
TEST_F(ShareSheetTest, ATapOnATargetsNameSharesToIt)
{
    const std::pair<const char*, SharePlatform> cases[] = {
        {"微信好友", SharePlatform::WechatSession},
        {"朋友圈", SharePlatform::WechatTimeline},
        {"新浪微博", SharePlatform::SinaWeibo},
        {"QQ好友", SharePlatform::QQFriend},
        {"QQ空间", SharePlatform::QZone},
    };
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        shared.clear();
        auto sheet = open("叶子发黄", "玉米怎么了", "http://web.example/q?id=7", std::monostate{});
        auto label = kit::testing::findViewByText(*sheet, name);
        ASSERT_TRUE(label);
        kit::testing::tap(*label);
        ASSERT_EQ(shared.size(), 1u);
        EXPECT_EQ(shared[0].target, target);
        settle();
    }
}

TEST_F(ShareSheetTest, MissingValuesStayMissingAndAPictureGoesUnchanged)
{
    // A picture rather than an address is passed to the thumbnail as the same image.
    auto icon = DDImages::imageNamed("appIcon");
    auto sheet = open("", "玉米怎么了", "", icon);
    tapTarget("QQ空间");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].record.text, "玉米怎么了") << "QZone shares the title when there is no text";
    // An empty URL arrives as no URL, not as an empty string.
    EXPECT_EQ(shared[0].record.url, std::nullopt);
    EXPECT_EQ(shared[0].record.thumbnail, TLShareView::ShareImage(icon));

    shared.clear();
    open("", "", "", std::monostate{});
    tapTarget("微信好友");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].record.title, "");
    // With no image, both the image and the thumbnail stay the empty variant.
    EXPECT_EQ(shared[0].record.image, TLShareView::ShareImage());
    EXPECT_EQ(shared[0].record.thumbnail, TLShareView::ShareImage());
}

TEST_F(ShareSheetTest, ReportsSayWhatHappened)
{
    auto& overlay = kit::StatusOverlay::shared();
    auto sheet = open("叶子发黄", "玉米怎么了", "http://web.example/q?id=7", std::monostate{});
    outcome = ShareState::Cancel;
    tapTarget("新浪微博");
    // A cancellation leaves the sheet open, so the same sheet takes the next tap.
    EXPECT_FALSE(overlay.isVisible()) << "a cancelled Weibo share takes its spinner away";
    tapTarget("微信好友");
    EXPECT_EQ(shared.size(), 2u) << "a cancellation leaves the sheet open for another target";
    EXPECT_EQ(sheet->superview(), window.get());

    outcome = ShareState::Fail;
    // A failure shows the error mark with the error's message, and the sheet closes after
    // settling.
    tapTarget("QQ好友");
    EXPECT_EQ(overlay.mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(overlay.text(), "网络不给力");
    settle();
    EXPECT_EQ(sheet->superview(), nullptr);

    outcome = ShareState::Success;
    // A fresh sheet is opened because the failure closed the old one.
    open("", "", "", std::monostate{});
    tapTarget("朋友圈");
    EXPECT_EQ(overlay.mark(), kit::StatusOverlay::Mark::Success);
    EXPECT_EQ(overlay.text(), "分享成功!");
}

TEST_F(ShareSheetTest, CancelAndTheBackdropCloseWithoutSharing)
{
    for (bool backdrop : {false, true}) {
        auto sheet = open("叶子发黄", "玉米怎么了", "", std::monostate{});
        // The sheet covers the whole window, so a tap at 10,10 lands on its backdrop.
        EXPECT_EQ(sheet->frame(), window->bounds());
        if (backdrop)
            kit::testing::tap(*window, {10, 10});
        else
            kit::testing::tap(*kit::testing::findViewByText(*sheet, "取消"));
        settle();
        EXPECT_EQ(sheet->superview(), nullptr);
    }
    // Neither way of closing reached the library.
    EXPECT_TRUE(shared.empty());
}

} // namespace sharesheet
