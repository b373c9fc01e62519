// Failures reported as values, removal, and constants changed in place.
#include "kit/layout/Solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace kit::layout;

namespace {

// 0 for no error, else the error's code, so the result compares directly with unsatisfiable.
int code(const std::optional<kit::Error>& error)
{
    return error ? static_cast<int>(error->code) : 0;
}

constexpr int unsatisfiable = static_cast<int>(SolverError::UnsatisfiableConstraint);

// Three views across a 375-point width: equal outer views at least 40 wide, the middle one 100
// wide at medium strength.
struct Row3 {
    // Each test builds its own Row3, so no solution carries over between cases.
    Variable aLeft{"a.left"}, aWidth{"a.width"}, bLeft{"b.left"}, bWidth{"b.width"}, cLeft{"c.left"}, cWidth{"c.width"};
    // This order is the order of values() and of the indices expectValues reports.
    std::vector<Variable> all() const { return {aLeft, aWidth, bLeft, bWidth, cLeft, cWidth}; }
    // Tests pick these by index: 0 the a.left position, 1 the gap after a, 4 the equal widths, 5
    // the medium width, 6 the lower bound. Solved, a + b + c = 365 - 30 = 335 with b = 100, so a =
    // c = 117.5.
    std::vector<Constraint> constraints() const
    {
        return {aLeft == 10, bLeft == aLeft + aWidth + 10, cLeft == bLeft + bWidth + 10, cLeft + cWidth == 365,
            aWidth == cWidth, (bWidth == 100) | strength::medium, aWidth >= 40, bWidth >= 0};
    }
    std::vector<double> values() const
    {
        std::vector<double> result;
        for (const Variable& v : all())
            result.push_back(v.value());
        return result;
    }
};

// The sizes are ASSERTed first, so the loop never reads past the shorter vector.
void expectValues(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "variable " << i;
}

} // namespace

TEST(SolverChanges, UnsatisfiableRequiredConstraintsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        std::function<Constraint(const Row3&)> offending;
    };
    // Each makes the row impossible; the last needs c + b of at least 330 out of the 335 the
    // widths share, leaving a at most 5 against its required 40.
    const Case cases[] = {
        {"a second position", [](const Row3& r) { return r.aLeft == 20; }},
        {"a width the row has no room for", [](const Row3& r) { return r.bWidth >= 400; }},
        {"an upper bound under a lower one", [](const Row3& r) { return r.aWidth <= 30; }},
        {"a contradiction without variables", [](const Row3&) { return Expression(1) == 2; }},
        {"a sum the row cannot reach", [](const Row3& r) { return r.cWidth + r.bWidth >= 330; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row3 row;
        Solver solver;
        for (const Constraint& constraint : row.constraints())
            ASSERT_FALSE(solver.addConstraint(constraint));
        solver.updateVariables();
        std::vector<double> before = row.values();

        Constraint offending = c.offending(row);
        auto error = solver.addConstraint(offending);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, solverErrorDomain);
        EXPECT_EQ(code(error), unsatisfiable);
        // A refused constraint is not kept, and the values after another update equal those from
        // before it.
        EXPECT_FALSE(solver.hasConstraint(offending));
        solver.updateVariables();
        expectValues(row.values(), before);

        // The solver goes on working: a satisfiable change still lands.
        ASSERT_FALSE(solver.addConstraint(row.bWidth == 55));
        solver.updateVariables();
        EXPECT_NEAR(row.aWidth.value(), 140, 1e-9);
    }
}

TEST(SolverChanges, MisuseIsReportedAsErrors)
{
    Variable x("x");
    Solver solver;
    Constraint kept = x >= 0;
    // Never added to the solver.
    Constraint stranger = x <= 10;
    ASSERT_FALSE(solver.addConstraint(kept));
    ASSERT_FALSE(solver.addEditVariable(x, strength::strong));

    // The calls run in order as the array is built, all on the one solver that holds kept and an
    // edit on x.
    const struct {
        const char* name;
        std::optional<kit::Error> error;
        SolverError expected;
    } cases[] = {
        {"add twice", solver.addConstraint(kept), SolverError::DuplicateConstraint},
        {"remove unknown", solver.removeConstraint(stranger), SolverError::UnknownConstraint},
        {"change unknown", solver.setConstant(stranger, 3), SolverError::UnknownConstraint},
        {"edit twice", solver.addEditVariable(x, strength::weak), SolverError::DuplicateEditVariable},
        {"required edit", solver.addEditVariable(Variable("y"), strength::required), SolverError::RequiredEditVariable},
        {"suggest without edit", solver.suggestValue(Variable("z"), 1), SolverError::UnknownEditVariable},
        {"remove unknown edit", solver.removeEditVariable(Variable("z")), SolverError::UnknownEditVariable},
        {"NaN coefficient", solver.addConstraint(x * std::nan("") == 1), SolverError::NonFiniteNumber},
        {"infinite constant", solver.addConstraint(x == HUGE_VAL), SolverError::NonFiniteNumber},
        {"NaN constant", solver.setConstant(kept, std::nan("")), SolverError::NonFiniteNumber},
        {"infinite suggestion", solver.suggestValue(x, -HUGE_VAL), SolverError::NonFiniteNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->code, static_cast<std::int64_t>(c.expected));
    }
    // None of the failed calls changed the solver: kept is still there and x's edit still follows
    // a suggestion of 7, which x ≥ 0 allows.
    EXPECT_TRUE(solver.hasConstraint(kept));
    ASSERT_FALSE(solver.suggestValue(x, 7));
    solver.updateVariables();
    EXPECT_EQ(x.value(), 7);
}

TEST(SolverChanges, RemovalRestoresTheEarlierSolution)
{
    struct Case {
        const char* name;
        std::function<Constraint(const Row3&)> extra;
    };
    // Each extra moves the row off its solution; for example b = 200 leaves a = c = 67.5, and the
    // strong 25 outweighs the medium 100.
    const Case cases[] = {
        {"required width", [](const Row3& r) { return r.bWidth == 200; }},
        {"strong width", [](const Row3& r) { return (r.bWidth == 25) | strength::strong; }},
        {"required bound", [](const Row3& r) { return r.aWidth >= 130; }},
        {"strong position", [](const Row3& r) { return (r.cLeft <= 200) | strength::strong; }},
        {"strong bound on a sum", [](const Row3& r) { return (r.aWidth + r.bWidth <= 100) | strength::strong; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row3 row;
        Solver solver;
        std::vector<Constraint> constraints = row.constraints();
        for (const Constraint& constraint : constraints)
            ASSERT_FALSE(solver.addConstraint(constraint));
        solver.updateVariables();
        std::vector<double> before = row.values();
        expectValues(before, {10, 117.5, 137.5, 100, 247.5, 117.5});

        Constraint extra = c.extra(row);
        ASSERT_FALSE(solver.addConstraint(extra));
        solver.updateVariables();
        EXPECT_NE(row.values(), before);
        ASSERT_FALSE(solver.removeConstraint(extra));
        EXPECT_FALSE(solver.hasConstraint(extra));
        solver.updateVariables();
        expectValues(row.values(), before);

        // Taking out a kept constraint and putting it back lands on the same layout too.
        ASSERT_FALSE(solver.removeConstraint(constraints[1]));
        ASSERT_FALSE(solver.addConstraint(constraints[1]));
        solver.updateVariables();
        expectValues(row.values(), before);
    }
}

TEST(SolverChanges, ChangedConstantsMatchAFreshSolve)
{
    // Each kept constraint of the row, moved through several constants; after every change the
    // layout must equal the one a new solver builds with that constant from the start.
    struct Case {
        std::size_t index;
        std::vector<double> constants;
    };
    // A constant k makes the variables' side equal -k: at index 0, -20 puts a.left at 20, and at
    // index 1, -25 makes the gap 25.
    const Case cases[] = {
        {0, {-20, 0, -5}}, // required position
        {1, {-25, 0, -10}}, // required gap
        {4, {-30, 30, 0}}, // required equality of widths, made unequal
        {5, {-40, -250, -100}}, // medium width
        {6, {-60, -150, -40}}, // required lower bound, now and then binding
    };
    for (const Case& c : cases) {
        for (double constant : c.constants) {
            SCOPED_TRACE(::testing::Message() << "constraint " << c.index << " constant " << constant);
            Row3 row;
            Solver incremental;
            std::vector<Constraint> constraints = row.constraints();
            for (const Constraint& constraint : constraints)
                ASSERT_FALSE(incremental.addConstraint(constraint));
            // The changes stack up: every constant up to and including the target is applied, so
            // the solver is checked after a run of changes, not just one.
            for (double step : c.constants) {
                ASSERT_FALSE(incremental.setConstant(constraints[c.index], step));
                if (step == constant)
                    break;
            }
            incremental.updateVariables();
            std::vector<double> changed = row.values();

            // A separate row, so the reference's solution does not overwrite the incremental one's
            // values.
            Row3 fresh;
            Solver reference;
            std::vector<Constraint> freshConstraints = fresh.constraints();
            const Constraint& original = freshConstraints[c.index];
            // Same terms with the new constant: the constraint setConstant should have produced.
            Expression moved(original.expression().terms(), constant);
            // Relation and strength are kept, so only the constant differs.
            freshConstraints[c.index] = Constraint(moved, original.relation(), original.strength());
            for (const Constraint& constraint : freshConstraints)
                ASSERT_FALSE(reference.addConstraint(constraint));
            reference.updateVariables();
            expectValues(changed, fresh.values());
        }
    }
}

TEST(SolverChanges, AnImpossibleConstantIsRefusedAndTheOldOneKept)
{
    Row3 row;
    Solver solver;
    std::vector<Constraint> constraints = row.constraints();
    for (const Constraint& constraint : constraints)
        ASSERT_FALSE(solver.addConstraint(constraint));
    // Agrees with a.left = 10, but pins a.left a second way.
    Constraint redundant = row.aLeft * 2 == 20;
    ASSERT_FALSE(solver.addConstraint(redundant));
    solver.updateVariables();
    // A gap of 300 would leave the widths 365 - 10 - 300 - 10 = 45, under the 80 the two outer
    // views need.
    std::vector<double> before = row.values();

    // A gap that leaves the outer views under their 40-point minimum, and a position that
    // contradicts the redundant copy of itself.
    EXPECT_EQ(code(solver.setConstant(constraints[1], -300)), unsatisfiable);
    // -30 would put a.left at 30, which the copy 2 × a.left = 20 forbids.
    EXPECT_EQ(code(solver.setConstant(constraints[0], -30)), unsatisfiable);
    solver.updateVariables();
    // Neither refused constant took effect.
    expectValues(row.values(), before);

    // Without the copy the position moves; the gap takes a possible value.
    ASSERT_FALSE(solver.removeConstraint(redundant));
    // a.left at 30 with a 20-point gap: 30 + a + 20 + b + 10 + c = 365 with b = 100 and a = c
    // gives a = 102.5.
    ASSERT_FALSE(solver.setConstant(constraints[0], -30));
    ASSERT_FALSE(solver.setConstant(constraints[1], -20));
    solver.updateVariables();
    EXPECT_NEAR(row.aLeft.value(), 30, 1e-9);
    EXPECT_NEAR(row.aWidth.value(), 102.5, 1e-9);
}
