/*
 * Tests the order and timing of layout passes. layoutIfNeeded runs layoutSubviews from the highest
 * view that needs layout down to the views below it, and constraints set the subviews' frames
 * before that view's layoutSubviews sees them. A Window lays out only when the main run loop goes
 * idle. Logged views write their names into the shared journal, and Watching views record the
 * frames their subviews have when layoutSubviews runs. The last test counts how often a Paragraph
 * is measured, to tell whether adding or removing a view made the constraint layout start over.
 */
#include "kit/ui/View.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/Window.h"
#include "tests/kit/ui/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using kit::test::add;

namespace {

// Shared by every Logged view in every test, so each test that reads it clears it first.
std::vector<std::string> journal;

// Appends its name each time its layoutSubviews runs, so the journal shows which views were laid
// out and in what order.
struct Logged : View {
    explicit Logged(std::string name) : name(std::move(name)) {}
    void layoutSubviews() override { journal.push_back(name); }
    std::string name;
};

// Notes the frames of its subviews as its layoutSubviews finds them.
struct Watching : View {
    void layoutSubviews() override
    {
        for (const auto& child : subviews())
            seen.push_back(child->frame());
    }
    std::vector<Rect> seen;
};

} // namespace

TEST(LayoutPass, RunsTopDownFromTheHighestViewThatNeedsIt)
{
    journal.clear();
    auto root = std::make_shared<Logged>("root");
    auto mid = std::make_shared<Logged>("mid");
    auto leaf = std::make_shared<Logged>("leaf");
    root->addSubview(mid);
    mid->addSubview(leaf);
    // All three views are new and need layout, so asking from the leaf still starts at the root
    // and works down.
    leaf->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"root", "mid", "leaf"}));

    journal.clear();
    // Nothing is marked any more, so the second pass runs no layoutSubviews at all.
    root->layoutIfNeeded();
    EXPECT_TRUE(journal.empty());

    // Only the leaf is marked, so only the leaf runs, even though the pass is started from the
    // root.
    leaf->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf"}));

    // A size change asks for layout; a move does not.
    journal.clear();
    // Changing only the center keeps the size, so no view is marked.
    mid->setCenter({5, 5});
    root->layoutIfNeeded();
    EXPECT_TRUE(journal.empty());
    // A new size marks mid itself, not its superview, so the journal holds only mid.
    mid->setFrame({0, 0, 30, 30});
    root->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"mid"}));
}

TEST(LayoutPass, ConstraintsPlaceTheSubviewsBeforeLayoutSubviewsRuns)
{
    auto root = std::make_shared<Watching>();
    root->setFrame({0, 0, 200, 100});
    auto mid = add<Watching>(*root);
    auto leaf = add(*mid);
    makeConstraints(*mid, [&](ConstraintMaker& make) { make.edges().equalTo(root).insets({10, 10, 10, 10}); });
    makeConstraints(*leaf, [&](ConstraintMaker& make) { make.edges().equalTo(mid).insets({5, 5, 5, 5}); });
    root->layoutIfNeeded();
    // Root is 200×100 with 10 on each side, so mid is 180×80 at (10, 10). Inside that, leaf with 5
    // on each side is 170×70 at (5, 5), which is what mid sees.
    EXPECT_EQ(root->seen, (std::vector<Rect>{{10, 10, 180, 80}}));
    EXPECT_EQ(mid->seen, (std::vector<Rect>{{5, 5, 170, 70}}));
}

TEST(LayoutPass, ASubtreeJoiningALaidOutTreeBringsItsOwnConstraints)
{
    auto root = std::make_shared<View>(Rect{0, 0, 200, 100});
    auto header = add(*root);
    makeConstraints(*header, [&](ConstraintMaker& make) {
        make.left().top().right().equalTo(root);
        make.height().equalTo(20);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(header->frame(), (Rect{0, 0, 200, 20}));

    // Made apart and never laid out on its own: only the tree it joins can place its content.
    auto card = std::make_shared<View>(Rect{0, 40, 100, 50});
    auto inner = add(*card);
    makeConstraints(*inner, [&](ConstraintMaker& make) { make.edges().equalTo(card).insets({1, 2, 3, 4}); });
    // Joining the root's tree brings the card's constraints into the root's next pass.
    root->addSubview(card);
    root->layoutIfNeeded();
    // The insets {1, 2, 3, 4} are read as top, left, bottom, right. That gives x 2 and y 1, width
    // 100 − 2 − 4 = 94 and height 50 − 1 − 3 = 46.
    EXPECT_EQ(inner->frame(), (Rect{2, 1, 94, 46}));
    EXPECT_EQ(header->frame(), (Rect{0, 0, 200, 20}));
}

TEST(LayoutPass, WindowLaysOutAtTheEndOfTheTurn)
{
    journal.clear();
    auto window = std::make_shared<Window>();
    auto content = std::make_shared<Logged>("content");
    window->addSubview(content);
    window->makeKeyAndVisible();
    // makeKeyAndVisible does not lay out straight away.
    EXPECT_TRUE(journal.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"content"}));
    content->setNeedsLayout();
    // Two requests in the same turn lead to one layoutSubviews call when the loop goes idle.
    content->setNeedsLayout();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"content", "content"}));
}

TEST(LayoutPass, SizeToFitUsesSizeThatFitsAndKeepsOrigin)
{
    struct Fixed : View {
        // Always reports 42×17, whatever size it is offered, so the test shows sizeToFit takes its
        // size from sizeThatFits.
        Size sizeThatFits(Size) const override { return {42, 17}; }
    };
    auto view = std::make_shared<Fixed>();
    view->setFrame({5, 6, 100, 100});
    view->sizeToFit();
    EXPECT_EQ(view->frame(), (Rect{5, 6, 42, 17}));
}

TEST(LayoutPass, OnlyAViewWithAPartInTheLayoutMakesItStartOverWhenItComesOrGoes)
{
    // A header pinned over a paragraph; then a piece joins, is laid out with them, leaves and dies,
    // and the root widens. Text is measured again only when the layout had to start over.
    enum class Piece { Plain, ConstraintsRemovedBeforeLeaving, ConstrainedInside };
    struct Case {
        const char* name;
        Piece piece;
        bool startsOver;
    };
    const Case cases[] = {
        {"a plain view", Piece::Plain, false},
        {"a view whose constraints went before it", Piece::ConstraintsRemovedBeforeLeaving, true},
        {"a view with a constrained subview", Piece::ConstrainedInside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>(Rect{0, 0, 200, 100});
        auto header = add(*root);
        auto text = add<kit::test::Paragraph>(*root, 30);
        makeConstraints(*header, [&](ConstraintMaker& make) {
            make.left().top().right().equalTo(root);
            make.height().equalTo(20);
        });
        makeConstraints(*text, [&](ConstraintMaker& make) {
            make.left().right().equalTo(root);
            make.top().equalTo(header->bottomAnchor());
        });
        root->layoutIfNeeded();
        // The Paragraph's count of measurements after the first layout. A higher count later means
        // the layout started over.
        const int measured = text->measured;

        auto piece = std::make_shared<View>(Rect{0, 60, 50, 10});
        if (c.piece == Piece::ConstrainedInside) {
            auto inner = add(*piece);
            makeConstraints(*inner, [&](ConstraintMaker& make) { make.edges().equalTo(piece).insets({1, 2, 3, 4}); });
        }
        root->addSubview(piece);
        if (c.piece == Piece::ConstraintsRemovedBeforeLeaving) {
            makeConstraints(*piece, [&](ConstraintMaker& make) { make.left().equalTo(header->rightAnchor()); });
            root->layoutIfNeeded();
            // An empty block removes the piece's constraints while the piece itself stays in the
            // tree.
            remakeConstraints(*piece, [](ConstraintMaker&) {});
        }
        root->layoutIfNeeded();
        if (c.piece == Piece::ConstrainedInside) {
            // Insets {1, 2, 3, 4} inside the 50×10 piece give x 2 and y 1, width 50 − 2 − 4 = 44
            // and height 10 − 1 − 3 = 6.
            EXPECT_EQ(piece->subviews().front()->frame(), (Rect{2, 1, 44, 6}));
        }
        piece->removeFromSuperview();
        piece.reset();
        root->layoutIfNeeded();
        EXPECT_EQ(text->measured > measured, c.startsOver);

        // After the piece has gone, widening the root must still stretch the header and the text,
        // and the text must stay directly under the 20-tall header.
        root->setFrame({0, 0, 300, 100});
        root->layoutIfNeeded();
        EXPECT_EQ(header->frame(), (Rect{0, 0, 300, 20}));
        EXPECT_EQ(text->frame(), (Rect{0, 20, 300, 20}));
    }
}
