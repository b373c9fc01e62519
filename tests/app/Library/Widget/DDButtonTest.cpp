/*
 * Checks the app's button and picture view: a button's natural width is its contents plus an extra
 * width, each factory button sets its titles, colours, background pictures and size, payloads are
 * held without keeping them alive, and a tap reaches the button's own target. Three helpers are
 * shared: pixelOf turns a colour into bytes, middle reads the centre pixel of a stretchable
 * picture, and Placed pins a view by two edges so layout falls back on its natural size. Each test
 * builds its own buttons and views.
 */
#include "app/Library/Widget/DDButton.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Widget/DDImageView.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

kit::Pixel pixelOf(kit::Color c)
{
    // Each channel runs from 0 to 1 and is scaled to 0–255 and rounded, so 0.6 gives 153 and 0.5
    // gives 127.5, which rounds away from zero to 128.
    auto byte = [](double v) { return std::uint8_t(std::lround(v * 255)); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

// The middle of a stretchable picture, where its fill colour shows.
kit::Pixel middle(const kit::ImagePtr& image)
{
    // Integer halving picks the centre, so a 3×3 picture is read at (1, 1), away from the edges
    // that stretching leaves alone.
    return image->pixel(image->pixelWidth() / 2, image->pixelHeight() / 2);
}

// A button placed by its left and top edges only, so the layout gives it its natural size.
struct Placed {
    // The 320×200 container belongs to the Placed value, so the button stays in a view tree for as
    // long as the test keeps it.
    std::shared_ptr<kit::View> container = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 200});
    explicit Placed(const std::shared_ptr<kit::View>& view)
    {
        container->addSubview(view);
        // With no width or height constraint, layout gives the button its intrinsic content size.
        kit::makeConstraints(*view, [&](kit::ConstraintMaker& make) {
            make.left().equalTo(container).offset(10);
            make.top().equalTo(container).offset(10);
        });
        // Without this layout pass the frame read right after construction would not be set yet.
        container->layoutIfNeeded();
    }
};

} // namespace

TEST(DDButton, NaturalWidthIsTheContentsPlusTheExtraWidth)
{
    // A plain button with the same title gives the baseline width that DDButton adds to.
    kit::Button plain(kit::ButtonType::Custom);
    plain.setTitle("关注作物", kit::ControlState::Normal);
    const kit::Size content = plain.intrinsicContentSize();
    ASSERT_GT(content.width, 0);

    struct Case {
        double set;
        double extra;
    };
    // The cases show what the setter stores: zero and negative values read back as 15, and any
    // positive value, even 0.5, is kept as given. With set −4 the expected width is content.width
    // + 15.
    for (auto [set, extra] : {Case{15, 15}, Case{20, 20}, Case{0, 15}, Case{-4, 15}, Case{0.5, 0.5}}) {
        SCOPED_TRACE(set);
        auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
        button->setTitle("关注作物", kit::ControlState::Normal);
        button->setIntrinsicExtendWidth(set);
        EXPECT_EQ(button->intrinsicExtendWidth(), extra);
        // Only the width grows; the height stays that of the contents.
        EXPECT_EQ(button->intrinsicContentSize(), (kit::Size{content.width + extra, content.height}));
    }
}

TEST(DDButton, LayoutFollowsTheExtraWidthAndTheSelectedTitle)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::System);
    button->setTitle("关注", kit::ControlState::Normal);
    button->setTitle("已经关注了", kit::ControlState::Selected);
    Placed placed(button);
    // Placed adds no width, so the frame width is the natural width.
    const double normal = button->frame().width();
    EXPECT_EQ(normal, button->intrinsicContentSize().width);

    button->setSelected(true);
    // The selected title is longer, so the natural width changes, and a new layout pass is needed
    // before the frame follows it.
    placed.container->layoutIfNeeded();
    const double selected = button->frame().width();
    EXPECT_GT(selected, normal);
    EXPECT_EQ(selected, button->intrinsicContentSize().width);

    button->setIntrinsicExtendWidth(40);
    placed.container->layoutIfNeeded();
    // The extra width rises from the default 15 to 40, so the frame grows by 40 − 15 = 25.
    EXPECT_EQ(button->frame().width(), selected + 25);
}

TEST(DDButton, PicturesFillTheButtonAndStayInside)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    EXPECT_EQ(button->imageView()->contentMode(), kit::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(button->clipsToBounds());
    EXPECT_EQ(button->buttonType(), kit::ButtonType::Custom);
    // The factory keeps whatever type it is given, not only Custom.
    EXPECT_EQ(DDButton::buttonWithType(kit::ButtonType::System)->buttonType(), kit::ButtonType::System);
}

TEST(DDButton, GreenAndBlackButtonsAreFortyHighWithWhiteTitlesOnTheirColour)
{
    struct Case {
        // Both factories take only a title, so one function-pointer type serves both cases.
        std::shared_ptr<DDButton> (*make)(const std::string&);
        kit::Color colour;
    };
    for (auto [make, colour] : {Case{DDButton::greenBtnWithTitle, UIColor::dd_lightGreenColor()},
             Case{DDButton::blackBtnWithTitle, UIColor::dd_themeBlackColor()}}) {
        auto button = make("短信邀请");
        SCOPED_TRACE(button->currentTitle());
        EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "短信邀请");
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Normal), (kit::Color{1, 1, 1, 1}));
        EXPECT_EQ(button->titleLabel()->font().pointSize, 15);

        auto background = button->backgroundImageForState(kit::ControlState::Normal);
        ASSERT_TRUE(background && background->isStretchable());
        // The middle of the stretchable background carries the fill, which must match the theme
        // colour byte for byte.
        EXPECT_EQ(middle(background), pixelOf(colour));
        auto pressed = button->backgroundImageForState(kit::ControlState::Highlighted);
        ASSERT_TRUE(pressed && pressed != background);
        // The pressed picture is the same fill at 60% opacity, so 0.6 × 255 = 153, with 1 allowed
        // for rounding.
        EXPECT_NEAR(middle(pressed).alpha, 0.6 * 255, 1);

        Placed placed(button);
        // Placed sets no height, so the 40 must come from the button itself.
        EXPECT_EQ(button->frame().height(), 40);
    }
}

TEST(DDButton, FontSizeButtonTakesAnyColourAndSize)
{
    auto button = DDButton::btnWithFontSize(18, {1, 0, 0, 1});
    EXPECT_EQ(button->titleLabel()->font().pointSize, 18);
    // The colour {1, 0, 0, 1} becomes the bytes {255, 0, 0, 255} in the background fill.
    EXPECT_EQ(middle(button->backgroundImageForState(kit::ControlState::Normal)), (kit::Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(button->translatesAutoresizingMaskIntoConstraints()) << "no height of its own";
}

TEST(DDButton, FollowButtonShowsInviteFollowAndFollowedAsPills)
{
    struct State {
        bool selected;
        bool enabled;
        bool highlighted;
        const char* title;
        kit::Color titleColour;
        kit::Pixel fill;
    };
    const kit::Color white{1, 1, 1, 1};
    // The rows run in order on one button. The normal state and the pressed state share the green
    // look, selection switches to the black look, and disabling gives the grey title on a
    // transparent fill.
    const State states[] = {
        {false, true, false, "邀请", white, pixelOf(UIColor::dd_lightGreenColor())},
        {false, true, true, "邀请", white, pixelOf(UIColor::dd_lightGreenColor())},
        {true, true, false, "关注", white, pixelOf(UIColor::dd_themeBlackColor())},
        {false, false, false, "已关注", UIColor::dd_textColorB(), kit::Pixel{0, 0, 0, 0}},
    };
    struct Height {
        double asked;
        double pill;
    };
    // An asked height of 0 falls back to a 25-high pill, while 30 is used as given.
    for (auto [asked, pill] : {Height{0, 25}, Height{30, 30}}) {
        auto button = DDButton::dd_followsBtnWithHeight(asked);
        EXPECT_EQ(button->titleLabel()->font().pointSize, 13);
        for (const auto& s : states) {
            SCOPED_TRACE(std::string(s.title) + " at " + std::to_string(asked));
            button->setSelected(s.selected);
            button->setEnabled(s.enabled);
            // Every row sets all three flags, so no state is carried over from the row before it.
            button->setHighlighted(s.highlighted);
            EXPECT_EQ(button->currentTitle(), s.title);
            EXPECT_EQ(button->currentTitleColor(), s.titleColour);
            auto background = button->currentBackgroundImage();
            ASSERT_TRUE(background);
            EXPECT_EQ(background->size().height, pill);
            EXPECT_EQ(middle(background), s.fill);
        }
    }
}

TEST(DDButton, ImageButtonFillsWithItsPictureAndGivesWayFirst)
{
    auto button = DDButton::imageBtn();
    EXPECT_EQ(button->contentHorizontalAlignment(), kit::ContentHorizontalAlignment::Fill);
    EXPECT_EQ(button->contentVerticalAlignment(), kit::ContentVerticalAlignment::Fill);
    EXPECT_EQ(button->contentMode(), kit::ContentMode::ScaleToFill);
    EXPECT_EQ(button->imageView()->contentMode(), kit::ContentMode::ScaleAspectFill);
    for (auto axis : {kit::LayoutAxis::Horizontal, kit::LayoutAxis::Vertical})
        EXPECT_EQ(button->contentCompressionResistancePriority(axis), 249);
    EXPECT_EQ(button->backgroundImageForState(kit::ControlState::Normal), UIImage::dd_placeHolderImg());

    // A picture wider than the button fills it whole, cut at the sides.
    button->setFrame({0, 0, 100, 50});
    // With Fill alignment the image view covers the whole 100×50 button. The 40×10 picture is
    // aspect-filled by max(100/40, 50/10) = 5 to 200×50, so 50 points are clipped at each side.
    button->setImage(UIImage::dd_imageWithColor({1, 0, 0, 1}, {40, 10}), kit::ControlState::Normal);
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), (kit::Rect{0, 0, 100, 50}));
}

TEST(DDButton, PayloadsAreNotKeptAlive)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    auto picture = std::make_shared<DDImageView>();
    {
        // Only this block owns the model, so once the block ends nothing else holds it.
        auto model = std::make_shared<std::string>("crop 12");
        button->setSomeObj(model);
        picture->setSomeObj(model);
        EXPECT_EQ(button->someObj(), model);
        EXPECT_EQ(picture->someObj(), model);
    }
    // Both getters returning null shows that neither view kept the payload alive.
    EXPECT_EQ(button->someObj(), nullptr);
    EXPECT_EQ(picture->someObj(), nullptr);
}

TEST(DDButton, ATapWithAnEventKeyRunsOnlyTheScreensAction)
{
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
    // The button is 38×38 at (141, 400), inside the 320×480 window, so the tap lands on it.
    auto button = std::make_shared<DDButton>(kit::ButtonType::System, kit::Rect{141, 400, 38, 38});
    button->setEventKey("event_tab_quickAsk");
    int taps = 0;
    button->addTarget([&](kit::Control&) { ++taps; }, kit::ControlEvents::TouchUpInside);
    window->addSubview(button);
    window->makeKeyAndVisible();
    // The tap goes through the visible window, so the target runs once and the event key is left
    // as it was.
    kit::testing::tap(*button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->eventKey(), "event_tab_quickAsk");
    EXPECT_FALSE(button->isSelected());
    // Tapping changes neither selection nor enabled state.
    EXPECT_TRUE(button->isEnabled());
}

TEST(DDImageView, ClipsAndTakesTouchesHoweverMade)
{
    auto picture = UIImage::dd_imageWithColor({1, 0, 0, 1}, {30, 20});
    // All three constructors must set clipping and touch handling in the same way.
    for (const auto& view : {std::make_shared<DDImageView>(), std::make_shared<DDImageView>(kit::Rect{0, 0, 5, 5}),
             std::make_shared<DDImageView>(picture)}) {
        EXPECT_TRUE(view->clipsToBounds());
        EXPECT_TRUE(view->isUserInteractionEnabled());
    }
    // The picture constructor takes its frame from the 30×20 picture.
    EXPECT_EQ(DDImageView(picture).frame().size, (kit::Size{30, 20})) << "sized to its picture";
}
