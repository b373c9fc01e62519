/*
 * Tests the process-wide keyboard against text fields, text views, a search bar and scroll views
 * in one window. It covers the show and hide notifications with their frames and timing, typing
 * through should-change hooks counted in UTF-16 units, return handling, keeping typed text above
 * the keyboard, and the key caps drawn for each input. The run loop uses a manual clock, so each
 * test advances time past the 0.25-second animation. Every notification and text observer goes
 * into one cancellable bag, emptied in TearDown, where the keyboard is also sent down so the next
 * test starts with it hidden.
 */
#include "kit/ui/controls/Keyboard.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/graphics/Utf16.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/controls/SearchBar.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/controls/TextView.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace kit;

namespace {

// One heard notification: its name and the begin frame, end frame and duration read from its user
// info.
struct Heard {
    std::string name;
    Rect begin;
    Rect end;
    double duration;
};

// A 216-point keyboard on a 375 by 667 screen: up has its top at 451, down sits just past the
// bottom edge.
const Rect up{0, 667 - 216, 375, 216};
const Rect down{0, 667, 375, 216};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().useManualClock(1'700'000'000);
        Keyboard::shared();
        for (const char* name : {KeyboardWillShowNotification, KeyboardDidShowNotification,
                 KeyboardWillHideNotification, KeyboardDidHideNotification})
            subscriptions += NotificationCenter::defaultCenter().addObserver(name, [this](const Notification& n) {
                heard.push_back({n.name, keyboardFrameBegin(n.userInfo), keyboardFrameEnd(n.userInfo),
                    keyboardAnimationDuration(n.userInfo)});
            });
        window->addSubview(field);
        window->addSubview(textView);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }
    // The keyboard is process-wide: leave it down for the next test.
    void TearDown() override
    {
        subscriptions.cancelAll();
        window->endEditing(true);
        kit::testing::advance(Keyboard::animationDuration);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& h : heard)
            out.push_back(h.name);
        return out;
    }

    std::vector<Heard> heard;
    kit::CancellableBag subscriptions;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{20, 100, 300, 30});
    std::shared_ptr<TextView> textView = std::make_shared<TextView>(Rect{20, 200, 300, 100});
};

// Lets only texts of at most `limit` UTF-16 units through, and notes what it was asked.
struct Limit : TextFieldDelegate, TextViewDelegate {
    explicit Limit(std::size_t limit) : limit(limit) {}
    // Records every call, refused ones included, and computes the length after the change as
    // current minus replaced plus replacement. With the text at 4 units, two characters at {4, 0}
    // give 4 - 0 + 2 = 6 and are refused at a limit of 5, while one character gives 5 and fits.
    bool allow(const std::string& text, Range range, const std::string& replacement)
    {
        asked.push_back({range, replacement});
        return utf16::length(text) - range.length + utf16::length(replacement) <= limit;
    }
    bool textFieldShouldChangeCharacters(TextField& f, Range r, const std::string& s) override
    {
        return allow(f.text(), r, s);
    }
    bool textViewShouldChangeText(TextView& v, Range r, const std::string& s) override { return allow(v.text(), r, s); }
    // Counts each return and lets it through.
    bool textFieldShouldReturn(TextField&) override
    {
        ++returns;
        return true;
    }
    std::size_t limit;
    std::vector<std::pair<Range, std::string>> asked;
    int returns = 0;
};

} // namespace

TEST_F(KeyboardTest, ShowsAndHidesWithTheFirstResponderPostingFramesInOrder)
{
    EXPECT_FALSE(Keyboard::shared().isVisible());
    field->becomeFirstResponder();
    // WillShow arrives as soon as focus is taken, and isVisible is true before the animation ends.
    EXPECT_EQ(names(), std::vector<std::string>{"UIKeyboardWillShowNotification"});
    EXPECT_TRUE(Keyboard::shared().isVisible());
    // At 0.24 seconds DidShow has not come; after 0.01 more, at 0.25, it has.
    kit::testing::advance(0.24);
    EXPECT_EQ(heard.size(), 1u);
    kit::testing::advance(0.01);
    ASSERT_EQ(names(), (std::vector<std::string>{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"}));
    for (const auto& h : heard) {
        EXPECT_EQ(h.begin, down);
        EXPECT_EQ(h.end, up);
        EXPECT_DOUBLE_EQ(h.duration, 0.25);
    }
    EXPECT_EQ(Keyboard::shared().window().frame(), up);
    EXPECT_FALSE(Keyboard::shared().window().isHidden());
    EXPECT_TRUE(window->isKeyWindow()); // the keyboard does not take the key

    // Focus moving to the next input keeps the keyboard up, silently.
    textView->becomeFirstResponder();
    kit::testing::advance(1);
    // Moving focus while the keyboard is up adds no notifications: still the two from showing.
    EXPECT_EQ(heard.size(), 2u);

    heard.clear();
    textView->resignFirstResponder();
    // WillHide is heard only after queued work runs, while isVisible already reads false.
    kit::testing::runUntilIdle();
    EXPECT_EQ(names(), std::vector<std::string>{"UIKeyboardWillHideNotification"});
    EXPECT_FALSE(Keyboard::shared().isVisible());
    kit::testing::advance(0.25);
    ASSERT_EQ(names(), (std::vector<std::string>{"UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification"}));
    for (const auto& h : heard) {
        EXPECT_EQ(h.begin, up);
        EXPECT_EQ(h.end, down);
    }
    EXPECT_TRUE(Keyboard::shared().window().isHidden());
}

TEST_F(KeyboardTest, FocusComingBackHalfWayDownReportsOnlyTheNewerMove)
{
    field->becomeFirstResponder();
    kit::testing::advance(0.25);
    heard.clear();
    field->resignFirstResponder();
    kit::testing::runUntilIdle();
    kit::testing::advance(0.1);
    field->becomeFirstResponder();
    kit::testing::advance(0.25);
    // The interrupted hide posts no DidHide; only its WillHide and the new show are heard.
    EXPECT_EQ(names(),
        (std::vector<std::string>{
            "UIKeyboardWillHideNotification", "UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"}));
    EXPECT_FALSE(Keyboard::shared().window().isHidden());
    EXPECT_EQ(Keyboard::shared().window().frame(), up);
}

TEST_F(KeyboardTest, TypesChineseThroughTheShouldChangeHook)
{
    auto limit = std::make_shared<Limit>(5);
    field->setDelegate(limit);
    textView->setDelegate(limit);
    struct Step {
        const char* what;
        std::string typed; // empty: delete backward
        std::string text;
    };
    const Step steps[] = {
        {"Chinese in one go", "你好", "你好"},
        {"a character outside the basic plane counts two units", "🌾", "你好🌾"},
        {"refused past the limit", "世界", "你好🌾"},
        {"fits exactly", "啊", "你好🌾啊"},
        {"delete takes one character", "", "你好🌾"},
        {"delete takes the whole pair", "", "你好"},
    };
    // The same steps and limit run for the field and then for the text view, each starting empty.
    for (TextInput* input : {static_cast<TextInput*>(field.get()), static_cast<TextInput*>(textView.get())}) {
        auto& view = dynamic_cast<View&>(*input);
        view.becomeFirstResponder();
        limit->asked.clear();
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.typed.empty())
                EXPECT_TRUE(Keyboard::shared().deleteBackward());
            else
                EXPECT_TRUE(Keyboard::shared().type(step.typed));
            const std::string& text = &view == field.get() ? field->text() : textView->text();
            EXPECT_EQ(text, step.text);
        }
        // What the hook was asked, in UTF-16 units.
        ASSERT_EQ(limit->asked.size(), 6u);
        EXPECT_EQ(limit->asked[0], (std::pair<Range, std::string>{{0, 0}, "你好"}));
        EXPECT_EQ(limit->asked[2], (std::pair<Range, std::string>{{4, 0}, "世界"}));
        EXPECT_EQ(limit->asked[4], (std::pair<Range, std::string>{{4, 1}, ""}));
        EXPECT_EQ(limit->asked[5], (std::pair<Range, std::string>{{2, 2}, ""}));
    }
}

TEST_F(KeyboardTest, ReturnAsksTheFieldAndBreaksTheLineOfATextView)
{
    auto delegate = std::make_shared<Limit>(100);
    field->setDelegate(delegate);
    field->becomeFirstResponder();
    Keyboard::shared().type("水稻");
    EXPECT_TRUE(Keyboard::shared().pressReturn());
    // Return in a field goes to textFieldShouldReturn and adds no line break.
    EXPECT_EQ(delegate->returns, 1);
    EXPECT_EQ(field->text(), "水稻");

    textView->becomeFirstResponder();
    Keyboard::shared().type("一");
    Keyboard::shared().pressReturn();
    Keyboard::shared().type("二");
    // In a text view return inserts a line break between the typed characters.
    EXPECT_EQ(textView->text(), "一\n二");
}

TEST_F(KeyboardTest, WithoutAFirstResponderKeysDoNothing)
{
    // Each key reports false and changes nothing while no input is focused.
    EXPECT_FALSE(Keyboard::shared().type("你"));
    EXPECT_FALSE(Keyboard::shared().deleteBackward());
    EXPECT_FALSE(Keyboard::shared().pressReturn());
    field->becomeFirstResponder();
    field->resignFirstResponder();
    // After focus is given up the keys again do nothing.
    EXPECT_FALSE(Keyboard::shared().type("你"));
    EXPECT_EQ(field->text(), "");
}

// A reset between tests removes the keyboard; the work its last focus change queued must not
// reach it afterwards (AddressSanitizer reports the freed keyboard).
TEST_F(KeyboardTest, WorkQueuedBeforeAResetFindsNoKeyboard)
{
    field->becomeFirstResponder();
    field->resignFirstResponder();
    textView->becomeFirstResponder();
    resetSharedState();
    // Runs what the focus changes queued; the test passes when that work does not touch the
    // removed keyboard.
    kit::testing::runUntilIdle();
}

TEST_F(KeyboardTest, WhatIsTypedStaysAboveTheKeyboardAndTheFormComesBackAfter)
{
    // A form taller than the screen in a scroll view; in some screens the scroll view ends above a
    // bar that rests on the keyboard (moved on the turn after the keyboard's notice, as forms do).
    struct Case {
        const char* what;
        bool fieldAtTheEnd; // else a text view that grows with its text
        bool endsAboveABar;
    };
    const Case cases[] = {
        {"a field low in a form reaching behind the keyboard", true, false},
        {"a field low in a form ending above a bar on the keyboard", true, true},
        {"a growing text view in a form reaching behind the keyboard", false, false},
        {"a growing text view in a form ending above a bar on the keyboard", false, true},
    };
    // Height of the bar resting on the keyboard in the endsAboveABar cases.
    constexpr double bar = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scroll = std::make_shared<ScrollView>(window->bounds());
        window->addSubview(scroll);
        std::shared_ptr<View> input;
        if (c.fieldAtTheEnd) {
            // Content 900 tall with the field at 850: the field starts below the 667-point screen.
            scroll->setContentSize({375, 900});
            input = std::make_shared<TextField>(Rect{0, 850, 375, 48});
        } else {
            auto grows = std::make_shared<TextView>(Rect{5, 5, 365, 200});
            // The text view does not scroll itself; the observer below grows it and the form's
            // content with its text.
            grows->setScrollEnabled(false);
            grows->setFont(Font::systemFont(15));
            // The form follows its text view's height, as constraints would.
            subscriptions += grows->observeText([grows, scroll](const std::string&) {
                // Never shorter than 200; the content ends 5 points below the text view.
                grows->setFrame({5, 5, 365, std::max(200.0, grows->intrinsicContentSize().height)});
                scroll->setContentSize({375, grows->frame().maxY() + 5});
            });
            input = grows;
        }
        scroll->addSubview(input);
        subscriptions += NotificationCenter::defaultCenter().addObserver(
            KeyboardWillShowNotification, [&, scroll](const Notification& n) {
                if (c.endsAboveABar)
                    RunLoop::main().post([scroll, top = keyboardFrameEnd(n.userInfo).minY()] {
                        scroll->setFrame({0, 0, 375, top - bar});
                    });
            });
        subscriptions += NotificationCenter::defaultCenter().addObserver(
            KeyboardWillHideNotification, [scroll](const Notification&) {
                scroll->setFrame({0, 0, 375, 667});
            });

        input->becomeFirstResponder();
        kit::testing::runUntilIdle();
        // Lowest y the typed text may reach: 451, or 401 with the bar.
        const double free = up.minY() - (c.endsAboveABar ? bar : 0);
        auto shows = [&](const Rect& typing) {
            // In window coordinates the typing rectangle must lie between the top and the free
            // limit.
            const Rect onScreen = input->convertRect(typing, nullptr);
            EXPECT_LE(onScreen.maxY(), free);
            EXPECT_GE(onScreen.minY(), 0);
        };
        if (c.fieldAtTheEnd) {
            Keyboard::shared().type("黄瓜");
            kit::testing::runUntilIdle();
            shows(input->bounds());
        } else {
            auto& grows = static_cast<TextView&>(*input);
            for (int line = 1; line <= 30; ++line) {
                // Thirty lines, each ending in a break, grow the view well past the screen; the
                // caret's line is checked after each.
                Keyboard::shared().type("第" + std::to_string(line) + "行\n");
                kit::testing::runUntilIdle();
                SCOPED_TRACE(line);
                shows(grows.typingRect()); // the caret's line, followed as the text grows
            }
        }

        input->resignFirstResponder();
        kit::testing::advance(Keyboard::animationDuration);
        // Once the keyboard is gone the form is scrolled back to its top.
        EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "back where it was before the keyboard came";
        // The scrollable range again matches a 667-point height.
        EXPECT_DOUBLE_EQ(scroll->maximumContentOffset().y, scroll->contentSize().height - 667);
        scroll->removeFromSuperview();
        subscriptions.cancelAll();
    }
}

TEST_F(KeyboardTest, ShowsTheKeysTheFocusedInputAsksFor)
{
    using Caps = std::vector<std::vector<std::string>>;
    const Caps numberPad = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"", "0", "⌫"}};
    auto search = std::make_shared<SearchBar>(Rect{0, 300, 375, 44});
    window->addSubview(search);
    struct Case {
        const char* what;
        std::function<View&()> input;
        Caps caps; // all rows, or only the last when the first is the letters'
    };
    // The lambdas set the shared field's keyboard and return key types as they run, so the cases
    // depend on their order: the phone case sets the number pad and the next one restores the
    // default.
    const Case cases[] = {
        {"a plain field", [&]() -> View& { return *field; }, {{"123", "空格", "换行"}}},
        {"a phone field",
            [&]() -> View& {
                field->setKeyboardType(KeyboardType::NumberPad);
                return *field;
            },
            numberPad},
        {"a field whose return goes on",
            [&]() -> View& {
                field->setKeyboardType(KeyboardType::Default);
                field->setReturnKeyType(ReturnKeyType::Next);
                return *field;
            },
            {{"123", "空格", "下一项"}}},
        {"a search field", [&]() -> View& { return search->searchField(); }, {{"123", "空格", "搜索"}}},
        {"a text view", [&]() -> View& { return *textView; }, {{"123", "空格", "换行"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The focus moves from input to input; the keyboard stays up and changes its keys.
        window->endEditing(true);
        ASSERT_TRUE(c.input().becomeFirstResponder());
        kit::testing::advance(Keyboard::animationDuration);
        const Caps shown = Keyboard::shared().keyCaps();
        ASSERT_EQ(shown.size(), 4u);
        // A one-row expectation stands for the letter layout, which must start with Q and end with
        // the given row.
        if (c.caps.size() == 1) {
            EXPECT_EQ(shown[0].front(), "Q");
            EXPECT_EQ(shown.back(), c.caps.front());
        } else {
            EXPECT_EQ(shown, c.caps);
        }
        // The picture agrees: the number pad leaves its bottom left corner without a key.
        const Image keys = snapshot(Keyboard::shared().window());
        // A pixel 20 points in from the left and 20 points above the keyboard's bottom: pure white
        // where a key is drawn, not white in the number pad's empty corner.
        const Pixel corner = keys.pixel(int(20 * keys.scale()), int((Keyboard::height - 20) * keys.scale()));
        const bool white = corner == Pixel{255, 255, 255, 255};
        EXPECT_EQ(white, c.caps != numberPad);
    }
}

// The number pad draws "0" as it draws the other digits: each digit's ink is as tall as the others'.
TEST_F(KeyboardTest, NumberPadDrawsEveryDigitAlike)
{
    field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(field->becomeFirstResponder());
    kit::testing::advance(Keyboard::animationDuration);
    const Image keys = snapshot(Keyboard::shared().window());
    // The caps sit in a grid of three columns and four rows; the ink is the dark pixels of a cell.
    auto inkHeight = [&](int row, int column) {
        // Each cell is a third of the width and a quarter of the height, in pixels.
        const int w = keys.pixelWidth() / 3, h = keys.pixelHeight() / 4;
        int top = h, bottom = -1;
        for (int y = row * h; y < (row + 1) * h; ++y)
            for (int x = column * w; x < (column + 1) * w; ++x)
                if (keys.pixel(x, y).red < 128) {
                    top = std::min(top, y - row * h);
                    bottom = std::max(bottom, y - row * h);
                }
        // A cell with no dark pixel keeps top h and bottom -1, so its height comes out as -h.
        return bottom - top + 1;
    };
    const auto caps = Keyboard::shared().keyCaps();
    ASSERT_EQ(caps[2][1], "8");
    ASSERT_EQ(caps[3][1], "0");
    const int eight = inkHeight(2, 1);
    EXPECT_GT(eight, 20) << "drawn at all";
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            if (caps[row][column].size() == 1 && std::isdigit(static_cast<unsigned char>(caps[row][column][0]))) {
                // Each digit's ink is within one pixel of the 8's.
                EXPECT_NEAR(inkHeight(row, column), eight, 1) << caps[row][column];
            }
}
