/*
 * Lays out single chat rows in the test window, with no screen and no service except where an
 * avatar is loaded. It checks where text and pictures sit in the bubble on each side, the time
 * pill's width, the sending spinner and default avatar, a large avatar's fit, and the picture
 * viewer opened by a tap. show() sizes a row from its model's height at the screen width before
 * filling it. expectPlaced holds the margins that both text and picture rows must keep.
 */
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "app/questions/Chat/DDChatDateCell.h"
#include "app/questions/Chat/DDChatImgCells.h"
#include "app/questions/Chat/DDChatTextCells.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/Library/Widget/FramedPicture.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

namespace {

class ChatRowsTest : public ScreenFixture {
protected:
    static double width() { return kit::Screen::main().bounds().width(); }

    // The row view shown in the window at the row's height, filled with the row.
    template <class Row> std::shared_ptr<Row> show(const std::shared_ptr<DDChatCellModel>& model)
    {
        // The concrete row type comes from the template argument.
        auto row = ZDChatBaseCell::make<Row>();
        // The frame is set before filling, at the height the model gives for the full screen
        // width, as a table would size the row.
        row->setFrame({0, 0, width(), model->rowHeight(width())});
        window->addSubview(row);
        row->fillContentWithModel(model);
        kit::testing::runUntilIdle();
        return row;
    }

    // A frame in the row's coordinates.
    static kit::Rect in(const kit::View& row, const kit::View& view)
    {
        // Converts from the superview, where the frame is expressed, so views nested in the bubble
        // compare with the bubble and the avatar.
        return view.superview()->convertRect(view.frame(), &row);
    }

    static std::shared_ptr<DDChatCellModel> textRow(std::string text, bool opposite)
    {
        auto model = std::make_shared<DDChatCellModel>();
        model->content = std::move(text);
        // opposite marks the other side's message; callers pass !own.
        model->opposite = opposite;
        return model;
    }

    static std::shared_ptr<DDChatCellModel> pictureRow(bool opposite)
    {
        auto model = std::make_shared<DDChatCellModel>();
        model->type = DDChatCellModel::Picture;
        model->opposite = opposite;
        return model;
    }

    // Checks where the content stands in the bubble and the bubble beside the avatar.
    static void expectPlaced(ZDChatBaseCell& row, kit::View& content, bool own)
    {
        // All margins are in points. The avatar is 38 square, and it and the bubble both start 5
        // from the top; the bubble ends 5 from the bottom. The content starts 10 below the
        // bubble's top and ends at least 10 above its bottom. The content is inset 17 on the side
        // facing the avatar and 10 on the far side. The bubble stands 3 from the avatar, which is
        // 10 from its row edge.
        const kit::Rect bubble = in(row, row.bubbleWrapper());
        const kit::Rect avatar = in(row, row.avatarBtn());
        const kit::Rect inside = in(row, content);
        EXPECT_EQ(avatar.size, (kit::Size{38, 38}));
        EXPECT_DOUBLE_EQ(avatar.minY(), 5);
        EXPECT_DOUBLE_EQ(bubble.minY(), 5);
        EXPECT_DOUBLE_EQ(bubble.maxY(), row.bounds().height() - 5);
        EXPECT_DOUBLE_EQ(inside.minY() - bubble.minY(), 10);
        // The 1e-9 absorbs floating-point rounding in the at-least check.
        EXPECT_GE(bubble.maxY() - inside.maxY(), 10 - 1e-9);
        EXPECT_EQ(in(row, row.bubbleImageBtn()), bubble);
        if (own) {
            EXPECT_DOUBLE_EQ(avatar.maxX(), row.bounds().width() - 10);
            EXPECT_DOUBLE_EQ(bubble.maxX(), avatar.minX() - 3);
            EXPECT_DOUBLE_EQ(bubble.maxX() - inside.maxX(), 17);
            EXPECT_DOUBLE_EQ(inside.minX() - bubble.minX(), 10);
        } else {
            EXPECT_DOUBLE_EQ(avatar.minX(), 10);
            EXPECT_DOUBLE_EQ(bubble.minX(), avatar.maxX() + 3);
            EXPECT_DOUBLE_EQ(inside.minX() - bubble.minX(), 17);
            EXPECT_DOUBLE_EQ(bubble.maxX() - inside.maxX(), 10);
        }
    }

    static ZDPictureBrowser* shownBrowser()
    {
        // Looks in every visible window, not only the test's, and returns the first browser found
        // or nullptr.
        for (kit::Window* w : kit::Window::windows())
            if (!w->isHidden())
                if (auto browser = kit::testing::findView<ZDPictureBrowser>(*w, kit::Visibility::Any))
                    return browser.get();
        return nullptr;
    }
};

} // namespace

TEST_F(ChatRowsTest, TextSitsInTheBubbleOnItsSideAndWrapsAtTheWidth)
{
    const std::string longText =
        "玉米叶子从下往上发黄，边缘干枯，最近雨水多，地里有积水，请问是缺肥还是病害，该怎么处理";
    struct Case {
        const char* name;
        bool own;
        std::string text;
    };
    const Case cases[] = {
        {"own, one line", true, "好"},
        {"other, one line", false, "好"},
        {"own, long", true, longText},
        {"other, long", false, longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = textRow(c.text, !c.own);
        std::shared_ptr<ZDChatBaseCell> row;
        kit::Label* label;
        if (c.own) {
            auto m = show<DDChatMTextCell>(model);
            label = &m->label();
            row = m;
        } else {
            auto o = show<DDChatOTextCell>(model);
            label = &o->label();
            row = o;
        }
        EXPECT_EQ(label->text(), c.text);
        expectPlaced(*row, *label, c.own);
        // The label never takes more than the screen width less 150 points; longer text wraps
        // instead.
        EXPECT_LE(label->frame().width(), width() - 150);
        const double oneLine = label->font().lineHeight();
        // 1.5 line heights separates one line from two or more.
        if (c.text == longText)
            EXPECT_GT(label->frame().height(), oneLine * 1.5) << "wraps";
        else
            EXPECT_LT(label->frame().height(), oneLine * 1.5);
        row->removeFromSuperview();
    }
}

TEST_F(ChatRowsTest, PictureIs60By80InTheBubble)
{
    // pictureRow(false) is the viewer's own picture, shown by the M cell; true is the other
    // side's.
    auto own = show<DDChatMImgCell>(pictureRow(false));
    EXPECT_EQ(own->imgBtn().frame().size, (kit::Size{60, 80}));
    expectPlaced(*own, own->imgBtn(), true);
    auto other = show<DDChatOImgCell>(pictureRow(true));
    EXPECT_EQ(other->imgBtn().frame().size, (kit::Size{60, 80}));
    expectPlaced(*other, other->imgBtn(), false);
}

TEST_F(ChatRowsTest, TimePillIsAtLeast80WideAndGrowsWithItsText)
{
    struct Case {
        const char* text;
        bool wider;
    };
    // The first two texts fit the 80-point minimum; only the long date widens the pill.
    const Case cases[] = {{"12:00", false}, {"昨天 23:55", false}, {"2025年12月31日 星期三 下午 23:55:59", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto row = DDChatDateCell::make();
        row->setFrame({0, 0, width(), DDChatDateCell::cellHeight()});
        window->addSubview(row);
        row->timeLabel().setText(c.text);
        kit::testing::runUntilIdle();
        // The pill is the label's superview.
        const kit::Rect pill = in(*row, *row->timeLabel().superview());
        const kit::Rect label = in(*row, row->timeLabel());
        EXPECT_DOUBLE_EQ(pill.height(), 22);
        EXPECT_DOUBLE_EQ(pill.midX(), width() / 2);
        // The pill is centred across the row and sits 2 points below the row's middle.
        EXPECT_DOUBLE_EQ(pill.midY(), DDChatDateCell::cellHeight() / 2 + 2);
        EXPECT_NEAR(label.midX(), pill.midX(), 0.5);
        if (c.wider) {
            EXPECT_GT(pill.width(), 80);
            // Once wider than 80, the pill keeps about 13 points of padding beside its centred
            // label.
            EXPECT_NEAR(label.minX() - pill.minX(), 13, 0.5);
        } else {
            EXPECT_DOUBLE_EQ(pill.width(), 80);
        }
        row->removeFromSuperview();
    }
}

TEST_F(ChatRowsTest, SpinnerRunsExactlyWhileSendingAndAnEmptyAvatarIsGrey)
{
    for (bool sending : {true, false}) {
        auto model = textRow("在吗", false);
        model->sending = sending;
        auto row = show<DDChatMTextCell>(model);
        EXPECT_EQ(row->indicator().isAnimating(), sending);
        EXPECT_EQ(row->indicator().isHidden(), !sending);
        EXPECT_TRUE(row->failedMark().isHidden());
        // No avatar address is set, so the default grey avatar shows.
        EXPECT_EQ(row->avatarBtn().currentImage(), UIImage::dd_defaultGrayAvatar());
        row->removeFromSuperview();
    }
}

// Both sides show a large avatar whole inside its circle.
TEST_F(ChatRowsTest, LargeAvatarShowsWholeOnBothSides)
{
    // The test's own service, serving a 200-pixel framed PNG as the avatar.
    tillora::test::FakeService service;
    service.answer("/big.png", tillora::test::answer(framedPicturePNG(200), 200, "image/png"));
    for (bool opposite : {false, true}) {
        auto model = textRow("在吗", opposite);
        model->avatar = service.baseURL() + "/big.png";
        auto row = opposite ? std::shared_ptr<ZDChatBaseCell>(show<DDChatOTextCell>(model))
                            : std::shared_ptr<ZDChatBaseCell>(show<DDChatMTextCell>(model));
        DDButton& avatar = row->avatarBtn();
        // Waits for the 200-wide image, bounded by the exchange guard.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return avatar.currentImage() && avatar.currentImage()->size().width == 200; },
            tillora::test::kExchangeGuardSeconds));
        kit::testing::runUntilIdle();
        expectWholePicture(avatar);
        row->removeFromSuperview();
    }
}

TEST_F(ChatRowsTest, TappedPictureOpensTheViewer)
{
    // A picture just sent: the one on the button, no address to load.
    kit::Image image(30, 40);
    // The shared pointer is kept, so the button and the viewer can be checked for the very same
    // image.
    auto local = std::make_shared<const kit::Image>(image);
    auto sent = pictureRow(false);
    sent->image = local;
    auto own = show<DDChatMImgCell>(sent);
    EXPECT_EQ(own->imgBtn().currentImage(), local);
    kit::testing::tap(own->imgBtn());
    settle();
    ASSERT_TRUE(shownBrowser());
    EXPECT_EQ(shownBrowser()->imageView().image(), local);
    // Tapping the viewer's background closes it.
    kit::testing::tap(shownBrowser()->backGroundView());
    settle();
    EXPECT_FALSE(shownBrowser());

    // A picture from the service: the viewer loads the full-size address.
    auto served = pictureRow(true);
    // Neither address needs to answer: only the viewer's opening is checked.
    served->imgUrl = "http://127.0.0.1:9/thumb.jpg";
    served->fullSizeImgUrl = "http://127.0.0.1:9/full.jpg";
    auto other = show<DDChatOImgCell>(served);
    kit::testing::tap(other->imgBtn());
    settle();
    EXPECT_TRUE(shownBrowser());
}
