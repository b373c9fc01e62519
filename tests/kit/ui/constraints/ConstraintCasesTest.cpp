// Hand-computed layouts on a 375 x 667 root: the builder's targets, centre multipliers, fighting
// priorities, inequalities and positions across superviews.
#include "kit/ui/constraints/ConstraintMaker.h"
#include "tests/kit/ui/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kit;
using kit::test::add;

namespace {

// One view and the frame it must have after the root's layout pass.
struct Expected {
    std::shared_ptr<View> view;
    Rect frame;
};

struct Case {
    const char* name;
    // Adds views under the given root, constrains them and returns what each must end up as.
    std::function<std::vector<Expected>(View& root)> build;
};

// Left and top pinned, height 10: only the width is in question.
std::shared_ptr<View> bar(View& root, double y)
{
    // The two edge numbers are offsets from the superview.
    auto view = add(root);
    makeConstraints(*view, [&](ConstraintMaker& make) {
        make.left().equalTo(0);
        make.top().equalTo(y);
        make.height().equalTo(10);
    });
    return view;
}

const Case cases[] = {
    {"edges with insets",
        [](View& root) -> std::vector<Expected> {
            auto v = add(root);
            // The insets go top, left, bottom, right: width 375 - 20 - 40 = 315 and height 667 -
            // 10 - 30 = 627.
            makeConstraints(*v, [&](ConstraintMaker& make) { make.edges().equalTo(root).insets({10, 20, 30, 40}); });
            return {{v, {20, 10, 315, 627}}};
        }},
    {"edges by numbers are offsets from the superview, a size is two constants",
        [](View& root) -> std::vector<Expected> {
            auto v = add(root);
            makeConstraints(*v, [&](ConstraintMaker& make) {
                make.left().equalTo(15);
                make.top().equalTo(25);
                make.size().equalTo(Size{100, 50});
            });
            return {{v, {15, 25, 100, 50}}};
        }},
    {"centre on the superview with an offset",
        [](View& root) -> std::vector<Expected> {
            auto v = add(root);
            makeConstraints(*v, [&](ConstraintMaker& make) {
                make.size().equalTo(Size{100, 50});
                // The root's centre (187.5, 333.5) moved by 10 on both axes is (197.5, 343.5);
                // half the size (50, 25) taken off gives the origin.
                make.center().equalTo(root).offset(10);
            });
            return {{v, {147.5, 318.5, 100, 50}}};
        }},
    {"centres at 1/3, 1 and 5/3 of a strip's centre",
        [](View& root) -> std::vector<Expected> {
            auto strip = add(root);
            makeConstraints(*strip, [&](ConstraintMaker& make) {
                make.left().right().equalTo(root);
                make.top().equalTo(100);
                make.height().equalTo(40);
            });
            std::vector<Expected> expected{{strip, {0, 100, 375, 40}}};
            // Each button is a third of 375, 125 wide, with its centre at m times the strip's
            // centre x 187.5; for m = 1/3, 1 and 5/3 this puts its left edge at 0, 125 and 250.
            const double multipliers[] = {1.0 / 3, 1, 5.0 / 3};
            for (double m : multipliers) {
                auto button = add(*strip);
                makeConstraints(*button, [&](ConstraintMaker& make) {
                    make.width().equalTo(strip).multipliedBy(1.0 / 3);
                    make.height().equalTo(30);
                    make.centerX().equalTo(strip).multipliedBy(m);
                    // The centre y is the strip's own middle, 20, so a 30-high button starts at y
                    // 5 within the strip.
                    make.centerY().equalTo(strip);
                });
                expected.push_back({button, {187.5 * m - 62.5, 5, 125, 30}});
            }
            return expected;
        }},
    {"priorities 1000, 750, 250 and 249 fighting",
        [](View& root) -> std::vector<Expected> {
            auto high = bar(root, 0);
            makeConstraints(*high, [&](ConstraintMaker& make) {
                // The high line beats both the low one and the 249 one, so the width is 100.
                make.width().equalTo(100).priorityHigh();
                make.width().equalTo(200).priorityLow();
                make.width().equalTo(300).priority(249);
            });
            auto low = bar(root, 20);
            makeConstraints(*low, [&](ConstraintMaker& make) {
                // A priority of 250 outranks both 249 lines, so the width is 200.
                make.width().equalTo(200).priority(250);
                make.width().equalTo(300).priority(249);
                make.width().equalTo(50).priority(249);
            });
            auto required = bar(root, 40);
            makeConstraints(*required, [&](ConstraintMaker& make) {
                // The required upper bound of 150 caps the 999 wish of 200.
                make.width().lessThanOrEqualTo(150);
                make.width().equalTo(200).priority(999);
            });
            return {{high, {0, 0, 100, 10}}, {low, {0, 20, 200, 10}}, {required, {0, 40, 150, 10}}};
        }},
    {"inequalities bound a weak wish",
        [](View& root) -> std::vector<Expected> {
            auto below = add(root);
            auto above = add(root);
            // Each pass makes the same constraints with a different low-priority wish for the left
            // edge.
            for (auto& [view, wish] : {std::pair{below, 0.0}, std::pair{above, 80.0}}) {
                // The init-capture copies the structured binding into the lambda.
                makeConstraints(*view, [&, wish = wish](ConstraintMaker& make) {
                    make.left().greaterThanOrEqualTo(20);
                    make.left().lessThanOrEqualTo(50);
                    // The wish is clamped into the required range 20 to 50: 0 ends at 20 and 80 at
                    // 50.
                    make.left().equalTo(wish).priorityLow();
                    make.top().equalTo(0);
                    make.size().equalTo(Size{10, 10});
                });
            }
            return {{below, {20, 0, 10, 10}}, {above, {50, 0, 10, 10}}};
        }},
    {"a chain of three across the width",
        [](View& root) -> std::vector<Expected> {
            auto a = add(root), b = add(root), c = add(root);
            makeConstraints(*a, [&](ConstraintMaker& make) {
                make.left().equalTo(10);
                make.top().height().equalTo(10);
                make.width().greaterThanOrEqualTo(40);
                // The three widths and two 10-point gaps fill 365 - 10 = 355; with b at its wanted
                // 100 and a equal to c, a and c each take (335 - 100) / 2 = 117.5, which is above
                // the 40 minimum.
                make.width().equalTo(c);
            });
            makeConstraints(*b, [&](ConstraintMaker& make) {
                make.left().equalTo(a->rightAnchor()).offset(10);
                make.top().height().equalTo(a);
                make.width().equalTo(100).priorityMedium();
            });
            makeConstraints(*c, [&](ConstraintMaker& make) {
                make.left().equalTo(b->rightAnchor()).offset(10);
                make.right().equalTo(root).offset(-10);
                make.top().height().equalTo(a);
            });
            return {{a, {10, 10, 117.5, 10}}, {b, {137.5, 10, 100, 10}}, {c, {247.5, 10, 117.5, 10}}};
        }},
    {"a view in another superview is placed in its own superview's coordinates",
        [](View& root) -> std::vector<Expected> {
            auto left = add(root, Rect{0, 0, 100, 100});
            auto right = add(root, Rect{200, 50, 100, 100});
            auto a = add(*left);
            makeConstraints(*a, [&](ConstraintMaker& make) {
                make.left().top().equalTo(10);
                make.size().equalTo(Size{30, 30});
            });
            auto q = add(*right);
            makeConstraints(*q, [&](ConstraintMaker& make) {
                // The positions are measured in the root: a's right edge is 10 + 30 = 40 in left,
                // which sits at the root's origin, so q's left is 45 in the root.
                make.left().equalTo(a->rightAnchor()).offset(5);
                make.top().equalTo(a);
                make.size().equalTo(a);
            });
            // Converted into right's coordinates by taking off its origin (200, 50): 45 - 200 =
            // -155 and 10 - 50 = -40.
            return {{a, {10, 10, 30, 30}}, {q, {-155, -40, 30, 30}}};
        }},
    {"a height at least half another's, by anchor and multiplier",
        [](View& root) -> std::vector<Expected> {
            auto other = add(root, Rect{0, 0, 50, 80});
            auto v = add(root);
            makeConstraints(*v, [&](ConstraintMaker& make) {
                make.left().top().equalTo(0);
                make.width().equalTo(10);
                // The other view's frame gives it a height of 80, so this bound is at least 40,
                // which beats the low wish of 10.
                make.height().greaterThanOrEqualTo(other->heightAnchor()).multipliedBy(0.5);
                make.height().equalTo(10).priorityLow();
            });
            return {{v, {0, 0, 10, 40}}};
        }},
    {"anchors make constraints without the builder",
        [](View& root) -> std::vector<Expected> {
            auto a = add(root, Rect{0, 0, 60, 20});
            auto b = add(root);
            // Only b has the flag turned off; a keeps its hand-set frame of 60 x 20, which the
            // anchors below follow.
            b->setTranslatesAutoresizingMaskIntoConstraints(false);
            LayoutConstraint::activate({
                b->leadingAnchor().constraintEqualTo(a->trailingAnchor(), 4),
                b->topAnchor().constraintGreaterThanOrEqualTo(a->bottomAnchor()),
                b->topAnchor().constraintLessThanOrEqualTo(a->bottomAnchor()),
                b->widthAnchor().constraintEqualTo(a->widthAnchor(), 5),
                b->heightAnchor().constraintEqualToConstant(7),
            });
            // The leading edge is a's trailing 60 + 4; the two top inequalities together pin the
            // top to a's bottom 20; the width is 60 + 5.
            return {{b, {64, 20, 65, 7}}};
        }},
};

// Compares the four values one by one within 1e-6 rather than with exact Rect equality.
void expectFrame(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-6);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

} // namespace

TEST(ConstraintCases, FramesMatchHandComputedLayouts)
{
    // Each case builds into a fresh 375 x 667 root and gets a single layout pass before its views'
    // frames are compared in order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
        const auto expected = c.build(*root);
        root->layoutIfNeeded();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Names the view by its index in the case's expectations so a failure shows which one
            // was wrong.
            SCOPED_TRACE("view " + std::to_string(i));
            expectFrame(expected[i].view->frame(), expected[i].frame);
        }
    }
}
