/*
 * Checks how the search-word tag view lays out its title and word buttons and what it reports when
 * a word is tapped. Each test builds a view through place, which pins only its top and horizontal
 * centre in the window and lets the run loop settle. The title label and the buttons are then read
 * back from the view's direct subviews. Taps go to a delegate double that logs the view, word and
 * button it was handed, so assertions can compare them with the buttons found.
 */
#include "app/discovery/Search/DDSearchTagView.h"

#include "app/Library/Widget/DDButton.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

#include <vector>

namespace searchtags {

// Delegate double that keeps every callback in arrival order, so taps can be counted and inspected
// afterwards.
struct TapLog : DDSearchTagViewDelegate {
    void tagViewSelectTagWithWord(DDSearchTagView& view, const std::string& word, DDButton& button) override
    {
        taps.push_back({&view, word, &button});
    }
    struct Tap {
        DDSearchTagView* view;
        std::string word;
        DDButton* button;
    };
    std::vector<Tap> taps;
};

class SearchTagViewTest : public ScreenFixture {
protected:
    // Placed as the search tab places it: top and horizontal centre only.
    std::shared_ptr<DDSearchTagView> place(std::vector<std::string> words)
    {
        // The log is passed in as the delegate; the fixture's own member keeps it alive for the
        // whole test.
        auto view = DDSearchTagView::initWithTitle("历史搜索", std::move(words), log);
        window->addSubview(view);
        kit::makeConstraints(*view, [&](kit::ConstraintMaker& make) {
            make.top().equalTo(*window).offset(52);
            make.centerX().equalTo(*window);
        });
        // Lets pending layout run so the frames the tests read come from the constraints above.
        kit::testing::runUntilIdle();
        return view;
    }

    // Keeps only direct subviews that are buttons, in subview order; the tests take that order as
    // the order of the words.
    static std::vector<std::shared_ptr<DDButton>> buttons(kit::View& view)
    {
        std::vector<std::shared_ptr<DDButton>> found;
        for (const auto& subview : view.subviews())
            if (auto button = std::dynamic_pointer_cast<DDButton>(subview))
                found.push_back(button);
        return found;
    }

    // Relies on the title label being the first subview; if it is not a label, the cast gives
    // null.
    static std::shared_ptr<kit::Label> title(kit::View& view)
    {
        return std::dynamic_pointer_cast<kit::Label>(view.subviews().front());
    }

    std::shared_ptr<TapLog> log = std::make_shared<TapLog>();
};

TEST_F(SearchTagViewTest, WordsStackUnderTheTitle)
{
    auto view = place({"玉米", "小麦锈病", "番茄"});
    auto heading = title(*view);
    EXPECT_EQ(heading->text(), "历史搜索");
    auto stack = buttons(*view);
    ASSERT_EQ(stack.size(), 3u);
    // Spacing rule: the first button sits 15 below the title, each later one 10 below the one
    // before, and the view ends at the last button's bottom. With three words: title, 15, button,
    // 10, button, 10, button.
    EXPECT_DOUBLE_EQ(stack[0]->frame().minY(), heading->frame().maxY() + 15);
    for (std::size_t i = 1; i < stack.size(); ++i)
        EXPECT_DOUBLE_EQ(stack[i]->frame().minY(), stack[i - 1]->frame().maxY() + 10) << i;
    EXPECT_DOUBLE_EQ(view->bounds().height(), stack.back()->frame().maxY());
    for (const auto& button : stack) {
        // Each button is centred in the view and keeps at least 10 clear of either side.
        EXPECT_DOUBLE_EQ(button->frame().midX(), view->bounds().midX());
        EXPECT_GE(button->frame().minX(), 10);
        EXPECT_LE(button->frame().maxX(), view->bounds().width() - 10);
    }
    EXPECT_DOUBLE_EQ(view->frame().midX(), window->bounds().midX());
}

TEST_F(SearchTagViewTest, NoWordsShowNothingAndTakeNoHeight)
{
    auto view = place({});
    EXPECT_TRUE(buttons(*view).empty());
    // With no words even the title is blank and the view collapses to zero height.
    EXPECT_EQ(title(*view)->text(), "");
    EXPECT_DOUBLE_EQ(view->bounds().height(), 0);
}

TEST_F(SearchTagViewTest, TapHandsTheWordAsShown)
{
    // The second word has spaces on both sides; the delegate must get it unchanged, not trimmed.
    auto view = place({"玉米", " 小麦 "});
    kit::testing::tap(*buttons(*view)[1]);
    ASSERT_EQ(log->taps.size(), 1u);
    EXPECT_EQ(log->taps[0].view, view.get());
    EXPECT_EQ(log->taps[0].word, " 小麦 ");
    // The button handed over is the same object found among the subviews, compared by address.
    EXPECT_EQ(log->taps[0].button, buttons(*view)[1].get());
}

} // namespace searchtags
