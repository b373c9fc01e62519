/*
 * Drives a TextField through a logging delegate and target actions: starting and ending editing,
 * the UTF-16 ranges the delegate is asked about while typing, return handling, clear button and
 * side-view modes, long text while typing, secure entry and the placeholder. FieldLog records each
 * delegate call and answers from its flags, and the Fields fixture puts a 200 by 40 field at (10,
 * 10) in the fixture's window with that delegate, recording its begin, changed and end events in
 * order. Tests tap the window or call insertText and deleteBackward on the first responder, then
 * compare what was recorded.
 */
#include "kit/ui/controls/TextField.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/Rendering.h"

#include "kit/ui/Finger.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using namespace kit::test;

namespace {

// Writes down what the field asks and tells; refuses what it is told to.
struct FieldLog : TextFieldDelegate {
    std::vector<std::string> calls;
    // Every range asked about is kept, refused ones included.
    std::vector<std::pair<Range, std::string>> changes;
    bool allowChange = true, allowBegin = true, allowEnd = true, allowReturn = true;
    std::size_t maxLength = 1000; // UTF-16 units, as a length limit in the app counts

    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("did begin"); }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("did end"); }
    bool textFieldShouldChangeCharacters(TextField& f, Range r, const std::string& s) override
    {
        changes.push_back({r, s});
        // The length after the change is the current length less the replaced units plus the new
        // ones: with "稻瘟" (2) and a limit of 3, inserting "病害" gives 4 and is refused, "病" gives 3
        // and is allowed.
        return allowChange && utf16::length(f.text()) - r.length + utf16::length(s) <= maxLength;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        calls.push_back("return");
        return allowReturn;
    }
};

struct Fields : ::testing::Test, WindowFixture {
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{10, 10, 200, 40});
    std::shared_ptr<FieldLog> log = std::make_shared<FieldLog>();
    std::vector<std::string> events;

    Fields()
    {
        field->setDelegate(log);
        window->addSubview(field);
        // Each target appends its name, so events lists begin, changed and end in the order the
        // field sends them.
        const std::pair<unsigned, const char*> names[] = {{ControlEvents::EditingDidBegin, "begin"},
            {ControlEvents::EditingChanged, "changed"}, {ControlEvents::EditingDidEnd, "end"}};
        for (auto [event, name] : names)
            field->addTarget([this, name = std::string(name)](Control&) { events.push_back(name); }, event);
    }
};

} // namespace

TEST_F(Fields, ATapStartsEditingAndEndEditingStopsIt)
{
    std::vector<std::pair<View*, bool>> heard;
    setFirstResponderObserver([&](View& v, bool first) { heard.push_back({&v, first}); });
    // The field spans 10 to 210 across and 10 to 50 down in window points, so this tap falls
    // inside it.
    tap(*window, {50, 30});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), field.get());
    EXPECT_TRUE(field->isEditing());

    log->allowEnd = false;
    // Unforced, the delegate's refusal keeps the field editing and the window reports failure; no
    // did end is logged for it.
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(window->endEditing(true)); // forced, the field has no say
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"did begin", "did end"}));
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(heard, (std::vector<std::pair<View*, bool>>{{field.get(), true}, {field.get(), false}}));

    log->allowBegin = false;
    // With begin refused, a tap does not start editing; a disabled field cannot become first
    // responder at all.
    tap(*window, {50, 30});
    EXPECT_FALSE(field->isEditing());
    log->allowBegin = true;
    field->setEnabled(false);
    EXPECT_FALSE(field->becomeFirstResponder());

    // A field that leaves its window stops being the first responder.
    field->setEnabled(true);
    log->allowEnd = true;
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_FALSE(heard.back().second);
    // The observer captures the local heard by reference, so it is cleared before the test
    // returns.
    setFirstResponderObserver({});
}

TEST_F(Fields, TypingAsksTheDelegateWithUtf16Ranges)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    int notices = 0;
    auto subscription = NotificationCenter::defaultCenter().addObserver(
        TextFieldTextDidChangeNotification, [&](const Notification&) { ++notices; });
    field->insertText("稻瘟");
    field->insertText("😀");
    field->insertText("a");
    field->deleteBackward();
    // Ranges count UTF-16 units: "稻瘟" is 2 units, the emoji 2 more, so "a" goes in at 4; deleting
    // "a" is {4, 1}, and one backspace removes the whole emoji as {2, 2}.
    field->deleteBackward(); // the emoji is one character of two units
    EXPECT_EQ(field->text(), "稻瘟");
    EXPECT_EQ(log->changes,
        (std::vector<std::pair<Range, std::string>>{
            {{0, 0}, "稻瘟"}, {{2, 0}, "😀"}, {{4, 0}, "a"}, {{4, 1}, ""}, {{2, 2}, ""}}));
    // Five accepted changes give five notifications and five changed events.
    EXPECT_EQ(notices, 5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "changed"), 5);

    // A length limit refuses what would pass it; a refused change changes nothing and tells no one.
    log->maxLength = 3;
    field->insertText("病害");
    field->insertText("病");
    EXPECT_EQ(field->text(), "稻瘟病");
    log->allowChange = false;
    field->deleteBackward();
    EXPECT_EQ(field->text(), "稻瘟病");
    // Only "病" passes the limit, giving the sixth notification; the refused insert and delete add
    // none.
    EXPECT_EQ(notices, 6);

    // Code sets text without asking; observers hear every change.
    std::vector<std::string> seen;
    auto token = field->observeText([&](const std::string& t) { seen.push_back(t); });
    field->setText("");
    // The observer hears the current text as it registers, then the empty text set by code, while
    // the notification count stays at 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"稻瘟病", ""}));
    EXPECT_EQ(notices, 6);
}

TEST_F(Fields, ReturnAsksAndEndsEditingWhenSomeoneListens)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    // Each newline asks the delegate about return instead of being inserted, so the text stays
    // empty.
    field->insertText("\n");
    EXPECT_TRUE(field->isEditing()); // no one listens for the end on exit
    EXPECT_EQ(field->text(), "");
    int exits = 0;
    field->addTarget([&](Control&) { ++exits; }, ControlEvents::EditingDidEndOnExit);
    log->allowReturn = false;
    field->insertText("\n");
    // A refused return sends no end-on-exit event and keeps editing.
    EXPECT_EQ(exits, 0);
    log->allowReturn = true;
    field->insertText("\n");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());
    // Every one of the three newlines asked about return; editing ended only after the last.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"did begin", "return", "return", "return", "did end"}));
}

TEST_F(Fields, ClearButtonAndSideViewsShowByTheirModes)
{
    auto left = std::make_shared<View>(Rect{0, 0, 30, 20});
    field->setLeftView(left);
    field->setLeftViewMode(TextFieldViewMode::UnlessEditing);
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setText("稻瘟病");
    field->layoutIfNeeded();
    EXPECT_FALSE(left->isHidden());
    // The 20-point-high left view is centred in the 40-point field, (40 - 20) / 2 = 10, and the
    // text starts after its 30 points; with no clear button while not editing, the text reaches
    // the right edge at 200.
    EXPECT_EQ(left->frame(), (Rect{0, 10, 30, 20}));
    EXPECT_EQ(field->textRectForBounds(field->bounds()).minX(), 30);
    EXPECT_EQ(field->textRectForBounds(field->bounds()).maxX(), 200);

    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    EXPECT_TRUE(left->isHidden());
    const Rect clear = field->clearButtonRectForBounds(field->bounds());
    // Editing hides the left view and shows the clear button, so the text runs from 0 to the
    // button's left edge.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (Rect{0, 0, clear.minX(), 40}));
    // A tap on the clear button empties the field as the user's change.
    tap(*window, {10 + clear.midX(), 10 + clear.midY()});
    EXPECT_EQ(field->text(), "");
    // The delegate is not asked about the clearing, yet a changed event is still sent.
    EXPECT_EQ(log->changes.size(), 0u);
    EXPECT_EQ(events.back(), "changed");
}

TEST_F(Fields, ATextTooLongForTheFieldShowsItsEndWhileTyping)
{
    // Two long titles that differ in their beginnings and end alike: while typing, the field shows
    // the end, where the typing goes, so both look alike at the right; the beginning is cut at the
    // field's left edge and draws nothing over its neighbour.
    window->setBackgroundColor(Color{1, 1, 1, 1});
    field->setTextColor(Color{0, 0, 0, 1});
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto typed = [&](const std::string& start) {
        field->setText("");
        for (int i = 0; i < 20; ++i)
            field->insertText(start);
        field->insertText("稻瘟病");
        return snapshotScreen();
    };
    const Image one = typed("一"), two = typed("二");
    int ink = 0, differ = 0, outside = 0;
    // The last 45 points of the field, from 155 to 210 in window points, are scanned in half-point
    // steps; dark pixels there are counted as ink, and any pixel that differs between the two
    // pictures counts as a difference.
    for (double x = 10 + 200 - 45; x < 10 + 200; x += 0.5)
        for (double y = 10; y < 50; y += 0.5) {
            ink += at(one, x, y).red < 128;
            differ += at(one, x, y) != at(two, x, y);
        }
    // The 10 points left of the field must stay free of ink, so the cut beginning draws nothing
    // outside it.
    for (double x = 0; x < 10; x += 0.5)
        for (double y = 10; y < 50; y += 0.5)
            outside += at(one, x, y).red < 128;
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(Fields, SecureEntryShowsADotPerCharacter)
{
    // Four characters, the emoji among them, though they take five UTF-16 units.
    field->setText("ab稻😀");
    field->setTextColor(Color{0, 0, 0, 1});
    field->setBackgroundColor(Color{1, 1, 1, 1});
    EXPECT_EQ(field->displayedText(), "ab稻😀");
    const auto inkWidth = [&] {
        const Image picture = snapshot(*field);
        double last = 0;
        for (double x = 0; x < 200; x += 0.5)
            for (double y = 0; y < 40; y += 0.5)
                if (at(picture, x, y).red < 128)
                    last = x;
        return last;
    };
    const double plain = inkWidth();
    field->setSecureTextEntry(true);
    // One dot for each of the four characters, the emoji included.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022\u2022");
    EXPECT_GT(inkWidth(), 0);
    EXPECT_NE(inkWidth(), plain);

    // The placeholder shows, in grey, only while the text is empty.
    field->setSecureTextEntry(false);
    field->setText("");
    field->setPlaceholder("简单描述您的问题");
    const Image picture = snapshot(*field);
    bool grey = false;
    for (double x = 0; x < 200 && !grey; x += 0.5)
        for (double y = 0; y < 40 && !grey; y += 0.5) {
            const Pixel p = at(picture, x, y);
            // A red value between 60 and 230 rules out both the white background and the black
            // text colour, so only grey placeholder ink counts.
            grey = p.red < 230 && p.red > 60;
        }
    EXPECT_TRUE(grey);
}
