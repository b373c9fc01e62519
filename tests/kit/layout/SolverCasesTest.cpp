// Hand-computed layouts: each case lists its constraints and the values they must give.
#include "kit/layout/Solver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kit::layout;

namespace {

// Named variables, made on first use.
struct Names {
    // Kept in a map, so a returned Variable reference stays valid as more names are added.
    std::map<std::string, Variable> variables;
    // try_emplace builds a Variable only for a new name; later calls, including the reads of
    // expected values after solving, get that same one.
    Variable& operator()(const std::string& name) { return variables.try_emplace(name, Variable(name)).first->second; }
    // A view's horizontal edges: name.left and name.width.
    Expression right(const std::string& view) { return (*this)(view + ".left") + (*this)(view + ".width"); }
    // Centre is left plus half the width: left 0 and width 375 give 187.5.
    Expression centerX(const std::string& view) { return (*this)(view + ".left") + (*this)(view + ".width") / 2; }
};

// Turns a priority on the 0 to 1000 scale into a solver strength.
double priority(double value)
{
    return strength::fromPriority(value);
}

// build gets a fresh Names on each run; expected names only the variables checked.
struct Case {
    const char* name;
    std::function<std::vector<Constraint>(Names&)> build;
    std::map<std::string, double> expected;
};

const Case cases[] = {
    {"centre with a multiplier",
        [](Names& n) {
            // Super's centre is 187.5, so the child's is 281.25 and its left 281.25 - 50 = 231.25.
            return std::vector<Constraint>{n("super.left") == 0, n("super.width") == 375, n("child.width") == 100,
                n.centerX("child") == 1.5 * n.centerX("super")};
        },
        {{"child.left", 1.5 * 187.5 - 50}}},
    {"a third of a strip centred at a third of its centre",
        [](Names& n) {
            // Width 0.333 × 375 = 124.875; the strip's centre 187.5 over 3 is 62.5, so the left is
            // 62.5 - 62.4375.
            return std::vector<Constraint>{n("strip.left") == 0, n("strip.width") == 375,
                n("button.width") == 0.333 * n("strip.width"), n.centerX("button") == n.centerX("strip") / 3};
        },
        {{"button.width", 124.875}, {"button.left", 62.5 - 124.875 / 2}}},
    {"required beats 750",
        [](Names& n) {
            return std::vector<Constraint>{n("w") == 100, (n("w") == 200) | priority(750)};
        },
        {{"w", 100}}},
    {"999 beats 750",
        [](Names& n) {
            return std::vector<Constraint>{(n("w") == 100) | priority(750), (n("w") == 300) | priority(999)};
        },
        {{"w", 300}}},
    {"750 beats 250",
        [](Names& n) {
            return std::vector<Constraint>{(n("w") == 200) | priority(250), (n("w") == 100) | priority(750)};
        },
        {{"w", 100}}},
    {"250 beats 249",
        [](Names& n) {
            return std::vector<Constraint>{(n("w") == 120) | priority(249), (n("w") == 80) | priority(250)};
        },
        {{"w", 80}}},
    {"250 beats three 249s",
        [](Names& n) {
            // Three 249s do not add up to outweigh one 250: w still takes 80.
            return std::vector<Constraint>{(n("w") == 120) | priority(249), (n("w") == 120) | priority(249),
                (n("w") == 120) | priority(249), (n("w") == 80) | priority(250)};
        },
        {{"w", 80}}},
    {"required lower bound against a weak wish",
        [](Names& n) {
            // The weak wish pulls x toward 0, but the required bound stops it at 10.
            return std::vector<Constraint>{n("x") >= 10, (n("x") == 0) | strength::weak};
        },
        {{"x", 10}}},
    {"required upper bound against a strong wish",
        [](Names& n) {
            return std::vector<Constraint>{n("x") <= 50, (n("x") == 100) | strength::strong};
        },
        {{"x", 50}}},
    {"a wish inside a range",
        [](Names& n) {
            return std::vector<Constraint>{n("x") >= 10, n("x") <= 50, (n("x") == 30) | strength::weak};
        },
        {{"x", 30}}},
    {"a 500 stretch beats 250 hugging, 750 compression holds",
        [](Names& n) {
            // The 500 wish for 300 outranks the 250 hug to 80, and 300 already meets the 750 lower
            // bound.
            return std::vector<Constraint>{
                (n("w") <= 80) | priority(250), (n("w") >= 80) | priority(750), (n("w") == 300) | priority(500)};
        },
        {{"w", 300}}},
    {"250 hugging beats a 200 stretch",
        [](Names& n) {
            return std::vector<Constraint>{
                (n("w") <= 80) | priority(250), (n("w") >= 80) | priority(750), (n("w") == 300) | priority(200)};
        },
        {{"w", 80}}},
    {"three equal views across 375 points",
        [](Names& n) {
            // Three equal widths and two 10-point gaps fill 10 to 365: 3w + 20 = 355, so w =
            // 335/3.
            return std::vector<Constraint>{n("a.left") == 10, n("b.left") == n.right("a") + 10,
                n("c.left") == n.right("b") + 10, n.right("c") == 365, n("a.width") == n("b.width"),
                n("b.width") == n("c.width")};
        },
        {{"a.width", 335.0 / 3}, {"b.left", 20 + 335.0 / 3}, {"c.left", 30 + 2 * 335.0 / 3}}},
    {"a name squeezed between avatar and time",
        [](Names& n) {
            // The avatar ends at 45, so the name starts at 55; the time spans 298 to 358, so the
            // name must end by 288 and is at most 233 wide. The 750 wish for 400 pushes it up to
            // that required limit, and the 250 cap gives way.
            return std::vector<Constraint>{n("avatar.left") == 17, n("avatar.width") == 28,
                n("name.left") == n.right("avatar") + 10, n("time.width") == 60, n.right("time") == 375 - 17,
                n.right("name") <= n("time.left") - 10, (n("name.width") >= 400) | priority(750),
                (n("name.width") <= 400) | priority(250)};
        },
        {{"name.left", 55}, {"time.left", 298}, {"name.width", 233}}},
    {"height from width with a multiplier",
        [](Names& n) {
            // w = 375 - 34 = 341, and half of it is 170.5.
            return std::vector<Constraint>{n("w") == 375 - 2 * 17, n("h") == 0.5 * n("w")};
        },
        {{"h", 170.5}}},
};

} // namespace

TEST(SolverCases, HandComputedLayouts)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Names and Solver per case, so no variable or constraint carries over.
        Names names;
        Solver solver;
        // addConstraint gives an error only on failure, so each constraint must be accepted.
        for (const Constraint& constraint : c.build(names))
            ASSERT_FALSE(solver.addConstraint(constraint));
        // Values are read only after updateVariables.
        solver.updateVariables();
        for (const auto& [name, value] : c.expected)
            EXPECT_NEAR(names(name).value(), value, 1e-9) << name;
    }
}

// Each width is (screen - 10) / 2 and b.left is that plus 10: 375 gives 182.5 and 192.5.
// Suggesting 200 would make the widths 95, under the required 150, so they stay 150 and the screen
// becomes 310; back at 375 the suggestion is followed again.
TEST(SolverCases, EditVariablesFollowSuggestionsWithinRequiredBounds)
{
    // A screen width drives a chain of two views; the first is at least 150 wide.
    Names n;
    Solver solver;
    for (const Constraint& constraint : {n("a.left") == 0, n("b.left") == n.right("a") + 10,
             n.right("b") == n("screen"), n("a.width") == n("b.width"), n("a.width") >= 150})
        ASSERT_FALSE(solver.addConstraint(constraint));
    // Strong, not required, so a suggestion can lose to the 150 bound.
    ASSERT_FALSE(solver.addEditVariable(n("screen"), strength::strong));

    const struct {
        double suggested;
        double screen;
        double bLeft;
    } steps[] = {{375, 375, 192.5}, {320, 320, 165}, {414, 414, 212}, {200, 310, 160}, {375, 375, 192.5}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.suggested);
        ASSERT_FALSE(solver.suggestValue(n("screen"), step.suggested));
        solver.updateVariables();
        EXPECT_NEAR(n("screen").value(), step.screen, 1e-9);
        EXPECT_NEAR(n("b.left").value(), step.bLeft, 1e-9);
    }
    ASSERT_FALSE(solver.removeEditVariable(n("screen")));
    EXPECT_FALSE(solver.hasEditVariable(n("screen")));
}
