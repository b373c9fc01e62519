// Random view trees under random constraints (fixed seed): after every layout each required
// constraint holds on the frames, through changes of constants, loosened bounds and removals.
#include "kit/ui/constraints/LayoutConstraint.h"
#include "tests/kit/ui/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace kit;
using kit::test::add;

namespace {

// Each list holds the four attributes of one axis, with the size attribute last. A constraint
// takes both its attributes from one list, and a lone constraint takes index 3, so it is always
// Width or Height.
constexpr LayoutAttribute xAttributes[] = {
    LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::CenterX, LayoutAttribute::Width};
constexpr LayoutAttribute yAttributes[] = {
    LayoutAttribute::Top, LayoutAttribute::Bottom, LayoutAttribute::CenterY, LayoutAttribute::Height};

// Leading and Trailing are read as Left and Right. The return after the switch covers any value
// the cases do not list.
double valueOf(const Rect& r, LayoutAttribute a)
{
    switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
        return r.minX();
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
        return r.maxX();
    case LayoutAttribute::CenterX:
        return r.midX();
    case LayoutAttribute::Width:
        return r.width();
    case LayoutAttribute::Top:
        return r.minY();
    case LayoutAttribute::Bottom:
        return r.maxY();
    case LayoutAttribute::CenterY:
        return r.midY();
    case LayoutAttribute::Height:
        return r.height();
    }
    return 0;
}

// An anchor's value in the container's coordinates, from rectangles in the root's.
double anchorValue(const LayoutAnchor& anchor, View* container, const std::function<Rect(View*)>& rectInRoot)
{
    View* view = anchor.view().get();
    Rect r = rectInRoot(view);
    const Rect box = rectInRoot(container);
    // The container counts as its own origin, with its size only. Any other view is shifted by the
    // container's root origin: with the container at (10, 20) and a view at (15, 30) in the root,
    // the view's Left is 5.
    r = view == container ? Rect{{0, 0}, r.size} : r.offsetBy(-box.minX(), -box.minY());
    return valueOf(r, anchor.attribute());
}

// Returns lhs − multiplier × rhs − constant, so 0 means Equal holds, ≤ 0 means LessOrEqual holds
// and ≥ 0 means GreaterOrEqual holds. A lone constraint has rhs 0, so its slack is just its first
// value minus its constant.
double slack(const LayoutConstraint& c, const std::function<Rect(View*)>& rectInRoot)
{
    View* container = c.container();
    const double lhs = anchorValue(c.firstAnchor(), container, rectInRoot);
    const double rhs = c.secondAnchor() ? c.multiplier() * anchorValue(*c.secondAnchor(), container, rectInRoot) : 0;
    return lhs - rhs - c.constant();
}

Rect frameInRoot(View* view, View* root)
{
    return view == root ? root->bounds() : view->convertRect(Rect{{0, 0}, view->bounds().size}, root);
}

} // namespace

TEST(ConstraintRandom, RequiredConstraintsHoldAfterEverySolve)
{
    // A fixed seed draws the same trees and constraints on every run, so a failing trial can be
    // replayed. pick(n) needs n ≥ 1, and each call here passes a size that is not empty.
    std::mt19937 random(20261212);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
        // Two levels: views of the root, and views inside some of them. About a third keep a frame
        // set by hand; the others get a target frame that all required constraints are made true at.
        std::vector<std::shared_ptr<View>> views;
        std::unordered_map<View*, Rect> target; // in the root's coordinates
        target[root.get()] = root->bounds();
        for (int i = 0; i < 10; ++i) {
            // The first four views go under the root. Later ones go under one of the first four in
            // the list, which are all the root's children, so the trees are at most two levels
            // deep.
            View* parent =
                i < 4 || views.empty() ? root.get() : views[pick(std::min<std::size_t>(views.size(), 4))].get();
            const Rect frame{uniform(0, 300), uniform(0, 600), uniform(0, 150), uniform(0, 150)};
            auto view = add(*parent, frame);
            const Rect box = target[parent];
            // The parent's target is already known, since it is the root or a child of the root,
            // so offsetting by its origin puts the view's target in root coordinates.
            target[view.get()] = frame.offsetBy(box.minX(), box.minY());
            // Views left translating their masks keep the frame set here. The others get a lone
            // lower bound on width and height.
            if (uniform(0, 1) < 0.65) {
                view->setTranslatesAutoresizingMaskIntoConstraints(false);
                LayoutConstraint::make(view->widthAnchor(), LayoutRelation::GreaterOrEqual, std::nullopt)->activate();
                LayoutConstraint::make(view->heightAnchor(), LayoutRelation::GreaterOrEqual, std::nullopt)->activate();
            }
            views.push_back(view);
        }
        auto targetRect = [&](View* v) { return target.at(v); };

        std::vector<std::shared_ptr<LayoutConstraint>> required, optional;
        for (int i = 0; i < 25; ++i) {
            auto& a = views[pick(views.size())];
            auto& b = uniform(0, 1) < 0.2 ? root : views[pick(views.size())];
            const bool horizontal = uniform(0, 1) < 0.5;
            const auto& attributes = horizontal ? xAttributes : yAttributes;
            const LayoutAttribute first = attributes[pick(4)], second = attributes[pick(4)];
            const bool lone = uniform(0, 1) < 0.15;
            // A lone constraint uses multiplier 1. Otherwise 1 is drawn half the time, and 0.5 and
            // 2 a quarter each.
            const double multiplier = lone ? 1 : std::array{1.0, 1.0, 0.5, 2.0}[pick(4)];
            const auto relation =
                std::array{LayoutRelation::Equal, LayoutRelation::LessOrEqual, LayoutRelation::GreaterOrEqual}[pick(3)];
            auto c = LayoutConstraint::make(LayoutAnchor(a, lone ? attributes[3] : first), relation,
                lone ? std::nullopt : std::optional(LayoutAnchor(b, second)), multiplier, 0);
            if (uniform(0, 1) < 0.6) {
                // Required, and true at the targets (with some room for inequalities).
                const double room = relation == LayoutRelation::Equal ? 0 : uniform(0, 40);
                // The constant is still 0 here, so exact is the slack at the targets. Setting
                // constant = exact makes that slack 0. For example, with exact 35 and room 12,
                // LessOrEqual gets constant 47 and slack −12 at the targets.
                const double exact = slack(*c, targetRect);
                c->setConstant(exact + (relation == LayoutRelation::LessOrEqual ? room : -room));
                required.push_back(c);
            } else {
                // Optional constraints get unrelated constants and priorities from 1 to 999, so
                // they may conflict; check never tests them.
                c->setConstant(uniform(-200, 200));
                c->setPriority(float(1 + pick(999)));
                optional.push_back(c);
            }
            c->activate();
        }

        // Lays out, then tests every active required constraint against the actual frames. The
        // tolerance grows with the constant: a constant of 200 allows about 2e-4.
        auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            root->layoutIfNeeded();
            auto actual = [&](View* v) { return frameInRoot(v, root.get()); };
            for (const auto& c : required) {
                if (!c->isActive())
                    continue;
                const double s = slack(*c, actual);
                const double tolerance = 1e-6 * (1 + std::abs(c->constant()));
                if (c->relation() == LayoutRelation::Equal)
                    EXPECT_NEAR(s, 0, tolerance);
                else if (c->relation() == LayoutRelation::LessOrEqual)
                    EXPECT_LE(s, tolerance);
                else
                    EXPECT_GE(s, -tolerance);
            }
        };
        check("first layout");
        for (int step = 0; step < 8; ++step) {
            // Each change keeps the targets a solution of all active required constraints.
            // Optional constants are free, a required inequality is only loosened, and removals
            // only drop constraints.
            const int what = int(pick(3));
            if (what == 0 && !optional.empty()) {
                optional[pick(optional.size())]->setConstant(uniform(-200, 200));
            } else if (what == 1 && !required.empty()) {
                auto& c = required[pick(required.size())];
                // Lowering a GreaterOrEqual constant raises the slack, and raising a LessOrEqual
                // constant lowers it, so the targets still satisfy both. Equal constraints are
                // left unchanged.
                if (c->relation() == LayoutRelation::GreaterOrEqual)
                    c->setConstant(c->constant() - uniform(0, 30));
                else if (c->relation() == LayoutRelation::LessOrEqual)
                    c->setConstant(c->constant() + uniform(0, 30));
            } else {
                // Removes a required constraint half the time, and always when no optional one is
                // left; an empty list removes nothing.
                auto& list = uniform(0, 1) < 0.5 || optional.empty() ? required : optional;
                if (!list.empty())
                    list[pick(list.size())]->deactivate();
            }
            check("after a change");
        }
    }
}
