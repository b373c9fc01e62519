/*
 * Tests Button: which touch events it sends as a finger moves, how each state's title, colour and
 * pictures fall back to the normal state, tint for system buttons, the layout of image and title
 * under alignments and insets, how a large picture is kept inside the content, hit-test insets,
 * drawing, dimming when disabled, and the order of actions. The Buttons fixture adds a button to
 * WindowFixture's window and records the names of six touch events into events, so each case
 * compares one ordered list. solid builds one-colour pictures, and snapshot and at read rendered
 * pixels to check drawing.
 */
#include "kit/ui/controls/Button.h"

#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Rendering.h"

#include "kit/ui/Finger.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using namespace kit::test;

namespace {

// A picture of one colour, in points at scale 1.
ImagePtr solid(double width, double height, Pixel colour)
{
    // At scale 1 the image's pixel size equals its point size; fractional sizes are cut down to
    // whole pixels.
    Image image(int(width), int(height), 1);
    for (int y = 0; y < int(height); ++y)
        for (int x = 0; x < int(width); ++x)
            image.setPixel(x, y, colour);
    return std::make_shared<Image>(std::move(image));
}

struct Buttons : ::testing::Test, WindowFixture {
    std::vector<std::string> events;

    std::shared_ptr<Button> placed(Rect frame, ButtonType type = ButtonType::Custom)
    {
        auto button = std::make_shared<Button>(type, frame);
        window->addSubview(button);
        // Maps each tracked control event to the word recorded for it; the lambda keeps its own
        // std::string copy of the name.
        const std::pair<unsigned, const char*> names[] = {{ControlEvents::TouchDown, "down"},
            {ControlEvents::TouchDragExit, "exit"}, {ControlEvents::TouchDragEnter, "enter"},
            {ControlEvents::TouchUpInside, "up inside"}, {ControlEvents::TouchUpOutside, "up outside"},
            {ControlEvents::TouchCancel, "cancel"}};
        for (auto [event, name] : names)
            button->addTarget([this, name = std::string(name)](Control&) { events.push_back(name); }, event);
        return button;
    }
};

} // namespace

TEST_F(Buttons, TouchUpInsideOrOutsideFollowsWhereTheFingerLifts)
{
    struct Case {
        std::vector<Point> path; // down, moves..., lift at the last point
        std::vector<std::string> events;
    };
    // Every path starts at (50, 20) inside the 100 by 44 button; moving to (150, 20) leaves it and
    // sends exit, coming back to (90, 20) sends enter, and where the finger lifts picks up inside
    // or up outside.
    const Case cases[] = {
        {{{50, 20}}, {"down", "up inside"}},
        {{{50, 20}, {60, 25}}, {"down", "up inside"}},
        {{{50, 20}, {150, 20}}, {"down", "exit", "up outside"}},
        {{{50, 20}, {150, 20}, {90, 20}}, {"down", "exit", "enter", "up inside"}},
    };
    auto button = placed({0, 0, 100, 44});
    for (const Case& c : cases) {
        events.clear();
        Finger finger(*window, c.path.front());
        // Touch down highlights the button at once.
        EXPECT_TRUE(button->isHighlighted());
        for (std::size_t i = 1; i < c.path.size(); ++i)
            finger.moveTo(c.path[i]);
        // While the finger is down, the highlight follows whether the finger is over the button.
        EXPECT_EQ(button->isHighlighted(), button->pointInside(c.path.back()));
        finger.up();
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(Buttons, HiddenOrDisabledButtonsLeaveTheTapToWhatIsBeneath)
{
    // beneath logs its events; the unlogged button added next has the same frame and lies on top
    // of it.
    auto beneath = placed({0, 0, 100, 44});
    std::vector<std::string> beneathEvents;
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 100, 44});
    bool pressed = false;
    button->addTarget([&](Control&) { pressed = true; }, ControlEvents::TouchUpInside);
    window->addSubview(button);

    button->setHidden(true);
    tap(*window, {50, 20});
    button->setHidden(false);
    button->setEnabled(false);
    tap(*window, {50, 20});
    EXPECT_FALSE(pressed);
    // Both the hidden and the disabled button let the tap through, so beneath logs two down and
    // up-inside pairs.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside", "down", "up inside"}));

    // Switched off while the finger is down: the lift sends nothing.
    button->setEnabled(true);
    // The finger goes down while the button is enabled, and the button is switched off before the
    // lift.
    Finger finger(*window, {50, 20});
    button->setEnabled(false);
    finger.up();
    EXPECT_FALSE(pressed);
}

TEST(Button, EachStateFallsBackToTheNormalOne)
{
    Button button;
    button.setTitle("邀请", ControlState::Normal);
    button.setTitle("关注", ControlState::Selected);
    button.setTitle("已关注", ControlState::Disabled);
    button.setTitleColor(Color{0, 0, 1, 1}, ControlState::Disabled);
    auto normalImage = solid(10, 10, redPixel), pressedImage = solid(10, 10, bluePixel);
    button.setImage(normalImage, ControlState::Normal);
    button.setImage(pressedImage, ControlState::Highlighted);

    struct Case {
        bool selected, highlighted, enabled;
        std::string title;
        Color colour;
        ImagePtr image;
    };
    const Color white{1, 1, 1, 1}, blue{0, 0, 1, 1};
    // A highlighted button has no title of its own and shows the normal one but keeps its own
    // image; selected and highlighted together is a state with nothing set, so all three parts
    // revert to normal; a disabled button shows its own title and blue colour with the normal
    // image.
    const Case cases[] = {
        {false, false, true, "邀请", white, normalImage},
        {false, true, true, "邀请", white, pressedImage},
        {true, false, true, "关注", white, normalImage},
        {true, true, true, "邀请", white, normalImage}, // selected and pressed together: nothing of its own
        {false, false, false, "已关注", blue, normalImage},
    };
    for (const Case& c : cases) {
        button.setSelected(c.selected);
        button.setHighlighted(c.highlighted);
        button.setEnabled(c.enabled);
        EXPECT_EQ(button.currentTitle(), c.title);
        EXPECT_EQ(button.titleLabel()->text(), c.title);
        EXPECT_EQ(button.titleLabel()->textColor(), c.colour);
        EXPECT_EQ(button.imageView()->image(), c.image);
    }

    // An empty title gives the state back to the normal one.
    button.setSelected(true);
    button.setHighlighted(false);
    button.setEnabled(true);
    // Setting an empty title for the selected state removes it, so the selected button shows the
    // normal title.
    button.setTitle("", ControlState::Selected);
    EXPECT_EQ(button.titleLabel()->text(), "邀请");
}

TEST(Button, SystemButtonsTakeTheTintAndFadeWhilePressed)
{
    Button button(ButtonType::System);
    button.setTintColor(Color{1, 0, 0, 1});
    button.setTitle("提交", ControlState::Normal);
    // A system button's title takes the tint, its image is drawn as a template, pressing lowers
    // the title's alpha, and disabling moves the colour away from the tint; a custom button's
    // title stays white.
    EXPECT_EQ(button.titleLabel()->textColor(), (Color{1, 0, 0, 1}));
    button.setImage(solid(10, 10, bluePixel), ControlState::Normal);
    EXPECT_EQ(button.imageView()->image()->renderingMode(), ImageRenderingMode::AlwaysTemplate);
    button.setHighlighted(true);
    EXPECT_LT(button.titleLabel()->alpha(), 1);
    button.setHighlighted(false);
    button.setEnabled(false);
    EXPECT_NE(button.titleLabel()->textColor(), (Color{1, 0, 0, 1}));

    Button custom;
    custom.setTitle("提交", ControlState::Normal);
    EXPECT_EQ(custom.titleLabel()->textColor(), (Color{1, 1, 1, 1}));
}

// The tint comes from where the button is: the superview it joins, and later changes up the tree.
TEST(Button, SystemTitleFollowsTheTintOfItsAncestors)
{
    const Color white{1, 1, 1, 1}, green{0, 1, 0, 1};
    auto bar = std::make_shared<View>(Rect{0, 0, 100, 40});
    auto inner = std::make_shared<View>(Rect{0, 0, 100, 40});
    bar->addSubview(inner);
    bar->setTintColor(white);
    auto button = Button::buttonWithType(ButtonType::System);
    button->setTitle("返回", ControlState::Normal);
    // The colour before the button joins any view; it comes back once the button leaves the tree.
    const Color platform = button->titleLabel()->textColor();
    inner->addSubview(button);
    EXPECT_EQ(button->titleLabel()->textColor(), white);
    // A tint change two levels up reaches the button's title without re-adding it.
    bar->setTintColor(green);
    EXPECT_EQ(button->titleLabel()->textColor(), green);
    button->removeFromSuperview();
    EXPECT_EQ(button->titleLabel()->textColor(), platform);
}

TEST(Button, ImageAndTitleSitSideBySideInsideTheInsets)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 200, 44});
    button->setImage(solid(20, 16, redPixel), ControlState::Normal);
    button->setTitle("返回", ControlState::Normal);
    const Size title = button->titleLabel()->intrinsicContentSize();
    ASSERT_GT(title.width, 0);
    // The natural size puts image and title side by side: width is 20 plus the title's width, and
    // height is the larger of 16 and the title's height.
    EXPECT_EQ(button->intrinsicContentSize(), (Size{20 + title.width, std::max(16.0, title.height)}));

    struct Case {
        ContentHorizontalAlignment alignment;
        EdgeInsets content, image, titleInsets;
        double imageX; // the title follows the image at once unless its insets move it
        double titleShift;
    };
    // Width of image plus title; centred in a 200-point button the image starts at 100 minus half
    // of it, so with a total of 60 it starts at 70.
    const double total = 20 + title.width;
    const Case cases[] = {
        {ContentHorizontalAlignment::Center, {}, {}, {}, 100 - total / 2, 0},
        {ContentHorizontalAlignment::Left, {}, {}, {}, 0, 0},
        {ContentHorizontalAlignment::Right, {}, {}, {}, 200 - total, 0},
        // The back button's content inset pulls the centred content 9 points to the left.
        {ContentHorizontalAlignment::Center, {0, -18, 0, 0}, {}, {}, 100 - 9 - total / 2, 0},
        {ContentHorizontalAlignment::Left, {0, 10, 0, 0}, {0, 5, 0, 0}, {0, 0, 0, 0}, 15, -5},
        // Swapping the parts: the title moves left by the image's width, the image right by the title's.
        {ContentHorizontalAlignment::Center, {}, {0, title.width, 0, -title.width}, {0, -20, 0, 20},
            100 - total / 2 + title.width, -20 - title.width},
    };
    for (const Case& c : cases) {
        button->setContentHorizontalAlignment(c.alignment);
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.image);
        button->setTitleEdgeInsets(c.titleInsets);
        button->layoutIfNeeded();
        const Rect image = button->imageView()->frame(), label = button->titleLabel()->frame();
        EXPECT_DOUBLE_EQ(image.minX(), c.imageX);
        // The title's left edge is expected at the image's left edge plus the image's 20-point
        // width plus the case's shift, and both parts are centred on half the 44-point height.
        EXPECT_DOUBLE_EQ(label.minX(), c.imageX + 20 + c.titleShift);
        EXPECT_DOUBLE_EQ(image.midY(), 22);
        EXPECT_DOUBLE_EQ(label.midY(), 22);
    }

    // A background image larger than the content sets the natural size.
    button->setContentEdgeInsets({});
    // A 300 by 60 background is larger than image plus title, so it alone sets the natural size.
    button->setBackgroundImage(solid(300, 60, bluePixel), ControlState::Normal);
    EXPECT_EQ(button->intrinsicContentSize(), (Size{300, 60}));
}

// A picture larger than its button never spills out of the content rectangle: it fills it when
// both alignments fill, and its view's content mode fits the whole picture in.
TEST(Button, ImageLargerThanTheButtonStaysInsideTheContent)
{
    struct Case {
        ContentHorizontalAlignment horizontal;
        ContentVerticalAlignment vertical;
        Size image;
        EdgeInsets content;
        Rect frame;
    };
    // The 40-point button clamps the picture to its content: a 200 by 100 picture fills 0,0,40,40;
    // the insets 5,5,5,5 leave 5,5,30,30; a 20 by 100 picture keeps width 20, is cut to height 40
    // and is centred at x 10; with both alignments Fill, even a 10 by 10 picture is stretched, and
    // insets 2,4,6,8 give x 4, y 2, width 40 - 4 - 8 = 28, height 40 - 2 - 6 = 32.
    const Case cases[] = {
        {ContentHorizontalAlignment::Center, ContentVerticalAlignment::Center, {200, 100}, {}, {0, 0, 40, 40}},
        {ContentHorizontalAlignment::Left, ContentVerticalAlignment::Top, {200, 100}, {5, 5, 5, 5}, {5, 5, 30, 30}},
        {ContentHorizontalAlignment::Center, ContentVerticalAlignment::Center, {20, 100}, {}, {10, 0, 20, 40}},
        {ContentHorizontalAlignment::Fill, ContentVerticalAlignment::Fill, {10, 10}, {}, {0, 0, 40, 40}},
        {ContentHorizontalAlignment::Fill, ContentVerticalAlignment::Fill, {200, 200}, {2, 4, 6, 8}, {4, 2, 28, 32}},
    };
    for (const Case& c : cases) {
        auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 40, 40});
        button->setContentHorizontalAlignment(c.horizontal);
        button->setContentVerticalAlignment(c.vertical);
        button->setContentEdgeInsets(c.content);
        button->setImage(solid(c.image.width, c.image.height, redPixel), ControlState::Normal);
        button->layoutIfNeeded();
        EXPECT_EQ(button->imageView()->frame(), c.frame) << c.image.width << "x" << c.image.height;
    }

    // Four stripes of 50 points across a 200-point picture all show in a 40-point button.
    Image stripes(200, 200, 1);
    const Pixel colours[] = {redPixel, greenPixel, bluePixel, whitePixel};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            stripes.setPixel(x, y, colours[x / 50]);
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 40, 40});
    button->imageView()->setContentMode(ContentMode::ScaleAspectFill);
    button->setClipsToBounds(true);
    button->setImage(std::make_shared<Image>(std::move(stripes)), ControlState::Normal);
    const Image picture = snapshot(*button);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(at(picture, 5 + 10 * i, 20), colours[i]) << i;
}

TEST(Button, TouchAreaInsetsWidenOrNarrowWhereTouchesCount)
{
    struct Case {
        EdgeInsets insets;
        bool enabled;
        Point point;
        bool inside;
    };
    // Insets -5,-10,-5,-15 stretch the hit area to x from -10 to 115 and y from -5 to 49: -10
    // counts, -10.5 does not, 114.9 counts at y -5, and 115 is just outside; a disabled button
    // reports nothing inside; insets 22,0,22,0 on a 44-point height leave no height at all.
    const Case cases[] = {
        {{}, true, {-1, 10}, false},
        {{-5, -10, -5, -15}, true, {-10, 10}, true},
        {{-5, -10, -5, -15}, true, {-10.5, 10}, false},
        {{-5, -10, -5, -15}, true, {114.9, -5}, true},
        {{-5, -10, -5, -15}, true, {115, 10}, false},
        {{-5, -10, -5, -15}, false, {-10, 10}, false},
        {{22, 0, 22, 0}, true, {50, 22}, false},
    };
    Button button(ButtonType::Custom, {0, 0, 100, 44});
    for (const Case& c : cases) {
        button.setHitTestEdgeInsets(c.insets);
        button.setEnabled(c.enabled);
        EXPECT_EQ(button.pointInside(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(Button, DrawsTheBackgroundOfItsStateAndItsTitle)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 120, 40});
    button->setBackgroundImage(solid(4, 4, redPixel), ControlState::Normal);
    button->setBackgroundImage(solid(4, 4, bluePixel), ControlState::Highlighted);
    // The 4 by 4 background is stretched over the whole button, so a point near the corner shows
    // the colour for the current state.
    EXPECT_EQ(at(snapshot(*button), 5, 5), redPixel);
    button->setHighlighted(true);
    EXPECT_EQ(at(snapshot(*button), 5, 5), bluePixel);

    // White title ink in the middle of the red.
    button->setHighlighted(false);
    button->setTitle("提交问题", ControlState::Normal);
    const Image picture = snapshot(*button);
    const Rect label = button->titleLabel()->frame();
    // Counts sample points on a half-point grid inside the label whose green is above 200; the red
    // background has little green, so only white title ink is counted, and more than 10 such
    // points are required.
    int light = 0;
    for (double y = label.minY(); y < label.maxY(); y += 0.5)
        for (double x = label.minX(); x < label.maxX(); x += 0.5)
            light += at(picture, x, y).green > 200;
    EXPECT_GT(light, 10);
    EXPECT_EQ(at(picture, 2, 2), redPixel);
}

TEST(Button, ADisabledButtonDimsThePicturesOfOtherStates)
{
    // On white, as a form shows its buttons: a picture dimmed to half lets half the white through.
    const Pixel halfRed{255, 128, 128, 255}, halfGreen{128, 255, 128, 255};
    struct Case {
        const char* what;
        bool background; // the red picture is the background, else the image
        bool ownDisabled; // a blue picture of the disabled state's own
        bool enabled;
        Pixel shown;
    };
    const Case cases[] = {
        {"background, enabled", true, false, true, redPixel},
        {"background, disabled", true, false, false, halfRed},
        {"own disabled background", true, true, false, bluePixel},
        {"image, enabled", false, false, true, greenPixel},
        {"image, disabled", false, false, false, halfGreen},
        {"own disabled image", false, true, false, bluePixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = std::make_shared<View>(Rect{0, 0, 120, 40});
        form->setBackgroundColor(Color{1, 1, 1, 1});
        auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 120, 40});
        form->addSubview(button);
        // Normal and pressed only, as the app's buttons are made.
        auto set = [&](ImagePtr picture, unsigned state) {
            c.background ? button->setBackgroundImage(std::move(picture), state)
                         : button->setImage(std::move(picture), state);
        };
        set(solid(120, 40, c.background ? redPixel : greenPixel), ControlState::Normal);
        set(solid(120, 40, whitePixel), ControlState::Highlighted);
        if (c.ownDisabled)
            set(solid(120, 40, bluePixel), ControlState::Disabled);
        button->setEnabled(c.enabled);
        const Pixel pixel = at(snapshot(*form), 60, 20);
        EXPECT_NEAR(pixel.red, c.shown.red, 1);
        EXPECT_NEAR(pixel.green, c.shown.green, 1);
        EXPECT_NEAR(pixel.blue, c.shown.blue, 1);
    }
}

TEST(Button, ActionsRunInTheOrderAddedUntilRemoved)
{
    // Actions are added and sent on a Button built on the stack, with no shared_ptr owning it.
    Button button; // not even held by a shared_ptr
    std::vector<int> ran;
    button.addTarget([&](Control&) { ran.push_back(1); }, ControlEvents::TouchUpInside);
    // addTarget returns a handle used below to remove this one action, which is registered for two
    // events at once.
    const auto second = button.addTarget(
        [&](Control&) { ran.push_back(2); }, ControlEvents::TouchUpInside | ControlEvents::ValueChanged);
    button.addTarget([&](Control&) { ran.push_back(3); }, ControlEvents::TouchDown);
    button.sendActions(ControlEvents::TouchUpInside);
    button.removeTarget(second);
    // The first send ran 1 then 2; after removal only action 1 answers either event, so the list
    // ends 1, 2, 1 and no action is left for ValueChanged.
    button.sendActions(ControlEvents::TouchUpInside | ControlEvents::ValueChanged);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(button.hasActions(ControlEvents::TouchDown));
    EXPECT_FALSE(button.hasActions(ControlEvents::ValueChanged));
}
