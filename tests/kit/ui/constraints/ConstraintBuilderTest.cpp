// What the builder keeps with a view: update, remake and uninstall; and constraints leaving with a
// view removed from its superview.
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/detail/LayoutState.h"
#include "tests/kit/ui/LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace kit;
using kit::test::add;

namespace {

std::size_t activeOf(View& view)
{
    LayoutState* state = findLayoutState(view);
    return state ? state->owned.size() : 0;
}

struct Builder : ::testing::Test {
    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> view = add(*root);

    Rect laidOut()
    {
        root->layoutIfNeeded();
        return view->frame();
    }
};

} // namespace

TEST_F(Builder, UpdateChangesTheMatchingConstraintAndAddsTheRest)
{
    makeConstraints(*view, [&](ConstraintMaker& make) {
        make.left().top().equalTo(root);
        make.size().equalTo(Size{100, 50});
    });
    EXPECT_EQ(laidOut(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(activeOf(*view), 4u);

    updateConstraints(*view, [&](ConstraintMaker& make) {
        make.width().equalTo(150); // same attribute, relation and target: updated
        make.left().equalTo(root).offset(20);
        make.height().greaterThanOrEqualTo(30); // another relation: added
    });
    EXPECT_EQ(laidOut(), (Rect{20, 0, 150, 50}));
    EXPECT_EQ(activeOf(*view), 5u);
}

TEST_F(Builder, RemakeReplacesEverythingTheBuilderMadeForTheView)
{
    makeConstraints(*view, [&](ConstraintMaker& make) {
        make.left().top().equalTo(10);
        make.size().equalTo(Size{100, 50});
    });
    // A constraint of the view made without the builder survives the remake.
    auto kept = view->heightAnchor().constraintLessThanOrEqualTo(view->widthAnchor());
    kept->activate();
    EXPECT_EQ(laidOut(), (Rect{10, 10, 100, 50}));

    remakeConstraints(*view, [&](ConstraintMaker& make) {
        make.left().top().equalTo(root).offset(5);
        make.width().equalTo(root).offset(-10);
        make.height().equalTo(400).priorityHigh();
    });
    EXPECT_EQ(laidOut(), (Rect{5, 5, 365, 365}));
    EXPECT_EQ(activeOf(*view), 5u);
    EXPECT_TRUE(kept->isActive());
}

TEST_F(Builder, AKeptLineChangesItsConstantOrUninstallsAlone)
{
    std::shared_ptr<MadeConstraint> gap, wide;
    makeConstraints(*view, [&](ConstraintMaker& make) {
        gap = make.top().left().equalTo(root).offset(10);
        make.height().equalTo(20);
        make.width().equalTo(100).priorityLow();
        wide = make.width().equalTo(300);
    });
    EXPECT_EQ(laidOut(), (Rect{10, 10, 300, 20}));
    EXPECT_EQ(gap->layoutConstraints().size(), 2u);

    gap->offset(30);
    EXPECT_EQ(laidOut(), (Rect{30, 30, 300, 20}));

    wide->uninstall();
    EXPECT_TRUE(wide->layoutConstraints().empty());
    EXPECT_EQ(laidOut(), (Rect{30, 30, 100, 20}));

    // Remake after an uninstall leaves nothing of the old lines behind.
    remakeConstraints(*view, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
    EXPECT_EQ(laidOut(), (Rect{0, 0, 375, 667}));
    EXPECT_EQ(activeOf(*view), 4u);
}

TEST_F(Builder, ALineWithoutTargetOrAnEdgeNumberWithoutSuperviewIsLeftOut)
{
    auto loose = std::make_shared<View>();
    const auto lines = makeConstraints(*loose, [&](ConstraintMaker& make) {
        make.left().equalTo(10); // no superview to be relative to
        make.width().equalTo(40);
        make.height(); // no relation
    });
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0]->layoutConstraints().empty());
    EXPECT_EQ(lines[1]->layoutConstraints().size(), 1u);
    EXPECT_TRUE(lines[2]->layoutConstraints().empty());
    EXPECT_EQ(activeOf(*loose), 1u);
}

TEST_F(Builder, ARemovedViewDropsItsConstraintsWithViewsOutsideIt)
{
    auto sibling = add(*root);
    auto inner = add(*view);
    makeConstraints(*sibling, [&](ConstraintMaker& make) {
        make.left().top().equalTo(0);
        make.size().equalTo(Size{50, 50});
    });
    makeConstraints(*view, [&](ConstraintMaker& make) {
        make.left().equalTo(sibling->rightAnchor());
        make.top().equalTo(root);
        make.size().equalTo(Size{100, 100});
    });
    makeConstraints(*inner, [&](ConstraintMaker& make) { make.edges().equalTo(view).insets({1, 2, 3, 4}); });
    // The root's own constraint on the view, held by the root side.
    auto bottom = root->bottomAnchor().constraintGreaterThanOrEqualTo(view->bottomAnchor());
    bottom->activate();
    EXPECT_EQ(laidOut(), (Rect{50, 0, 100, 100}));

    view->removeFromSuperview();
    EXPECT_FALSE(bottom->isActive());
    EXPECT_EQ(activeOf(*view), 2u); // its size stays, the left and top to outside views go
    EXPECT_EQ(activeOf(*inner), 4u); // constraints inside the removed view stay
    EXPECT_EQ(activeOf(*sibling), 4u);

    // Laid out on its own, the view keeps its size and its inner layout.
    auto host = std::make_shared<View>(Rect{0, 0, 300, 300});
    host->addSubview(view);
    makeConstraints(*view, [&](ConstraintMaker& make) { make.right().bottom().equalTo(host); });
    host->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (Rect{200, 200, 100, 100}));
    EXPECT_EQ(inner->frame(), (Rect{2, 1, 94, 96}));
}

TEST_F(Builder, ConstraintsBetweenSeparateTreesStayInactive)
{
    auto stranger = std::make_shared<View>();
    auto constraint = view->widthAnchor().constraintEqualTo(stranger->widthAnchor());
    constraint->activate();
    EXPECT_FALSE(constraint->isActive());

    // A constraint whose views are gone does nothing and does not crash.
    auto orphan = stranger->widthAnchor().constraintEqualToConstant(10);
    stranger.reset();
    orphan->activate();
    orphan->setConstant(20);
    orphan->deactivate();
    EXPECT_FALSE(orphan->isActive());
}

TEST_F(Builder, ViewsThatDieWithTheirSuperviewLeaveNothingDangling)
{
    // The superview goes without removing its subviews one by one; one subview lives on.
    auto survivor = std::make_shared<View>();
    std::weak_ptr<LayoutConstraint> reverse;
    {
        auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
        parent->addSubview(survivor);
        auto doomed = add(*parent);
        survivor->widthAnchor().constraintEqualTo(doomed->widthAnchor())->activate();
        auto back = doomed->widthAnchor().constraintEqualTo(survivor->heightAnchor());
        back->activate();
        reverse = back;
        parent->layoutIfNeeded();
    }
    EXPECT_TRUE(reverse.expired());
    EXPECT_EQ(survivor->superview(), nullptr);

    // The survivor is laid out and removed again without touching the dead view's records.
    view->addSubview(survivor);
    makeConstraints(*survivor, [&](ConstraintMaker& make) { make.edges().equalTo(view); });
    makeConstraints(*view, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
    root->layoutIfNeeded();
    EXPECT_EQ(survivor->frame(), (Rect{0, 0, 375, 667}));
    survivor->removeFromSuperview();
    EXPECT_EQ(activeOf(*survivor), 1u); // only the width to the dead view, which counts for nothing
}
