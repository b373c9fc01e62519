// Random systems and random changes (fixed seed). After every step each kept required constraint
// holds, and the incremental solution is as good as a fresh solve of the same constraints.
#include "kit/layout/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace kit::layout;

namespace {

struct Kept {
    std::vector<Term> terms;
    Relation relation;
    double strength;
    double constant;
    Constraint constraint;
    bool atWitness; // holds at the witness point (so a system of such is always satisfiable)
    bool edit; // an edit variable's constraint, changed through suggestValue
};

Constraint make(const std::vector<Term>& terms, double constant, Relation relation, double strength)
{
    return Constraint(Expression(terms, constant), relation, strength);
}

// How far a constraint is broken at the variables' current values.
double violation(const Kept& kept)
{
    double value = Expression(kept.terms, kept.constant).value();
    switch (kept.relation) {
    case Relation::Equal:
        return std::abs(value);
    case Relation::LessOrEqual:
        return std::max(0.0, value);
    case Relation::GreaterOrEqual:
        return std::max(0.0, -value);
    }
    return 0;
}

double scale(const Kept& kept)
{
    double sum = std::abs(kept.constant);
    for (const Term& term : kept.terms)
        sum += std::abs(term.coefficient * term.variable.value());
    return 1 + sum;
}

// The solver's objective: the weighted breakage of every non-required constraint.
double penalty(const std::vector<Kept>& kept)
{
    double sum = 0;
    for (const Kept& k : kept) {
        if (k.strength < strength::required)
            sum += k.strength * violation(k);
    }
    return sum;
}

class RandomSystem {
public:
    explicit RandomSystem(std::mt19937& random) : random_(random)
    {
        int count = std::uniform_int_distribution<int>(3, 8)(random_);
        for (int i = 0; i < count; ++i) {
            variables_.emplace_back("v" + std::to_string(i));
            witness_.push_back(std::uniform_int_distribution<int>(-200, 200)(random_));
        }
    }

    void step()
    {
        int choice = std::uniform_int_distribution<int>(0, 9)(random_);
        if (choice <= 2)
            addRequired(true);
        else if (choice == 3)
            addRequired(false);
        else if (choice <= 5)
            addPreference();
        else if (choice == 6)
            removeOne();
        else if (choice == 7)
            changeConstant();
        else
            edit();
        solver_.updateVariables();
        check();
    }

private:
    bool allAtWitness() const
    {
        return std::all_of(kept_.begin(), kept_.end(), [](const Kept& k) { return k.atWitness; });
    }

    std::vector<Term> randomTerms()
    {
        static const double coefficients[] = {-2, -1, -0.5, 0.5, 1, 1, 2, 3};
        std::vector<Term> terms;
        int count = std::uniform_int_distribution<int>(1, 3)(random_);
        for (int i = 0; i < count; ++i) {
            std::size_t at = std::uniform_int_distribution<std::size_t>(0, variables_.size() - 1)(random_);
            terms.emplace_back(variables_[at], coefficients[std::uniform_int_distribution<int>(0, 7)(random_)]);
        }
        return terms;
    }

    double atWitness(const std::vector<Term>& terms) const
    {
        double sum = 0;
        for (const Term& term : terms) {
            for (std::size_t i = 0; i < variables_.size(); ++i) {
                if (variables_[i].sameAs(term.variable))
                    sum += term.coefficient * witness_[i];
            }
        }
        return sum;
    }

    Relation randomRelation()
    {
        static const Relation relations[] = {Relation::Equal, Relation::LessOrEqual, Relation::GreaterOrEqual};
        return relations[std::uniform_int_distribution<int>(0, 2)(random_)];
    }

    // A constant that makes the terms hold at the witness, with some room for inequalities.
    double witnessConstant(const std::vector<Term>& terms, Relation relation)
    {
        double room = std::uniform_int_distribution<int>(0, 30)(random_);
        double constant = -atWitness(terms);
        if (relation == Relation::LessOrEqual)
            return constant - room;
        if (relation == Relation::GreaterOrEqual)
            return constant + room;
        return constant;
    }

    double randomConstant() { return std::uniform_int_distribution<int>(-300, 300)(random_); }

    void addRequired(bool consistent)
    {
        std::vector<Term> terms = randomTerms();
        Relation relation = randomRelation();
        double constant = consistent ? witnessConstant(terms, relation) : randomConstant();
        Kept kept{terms, relation, strength::required, constant, make(terms, constant, relation, strength::required),
            consistent, false};
        auto error = solver_.addConstraint(kept.constraint);
        if (consistent && allAtWitness()) {
            ASSERT_FALSE(error) << "a satisfiable constraint was refused";
        }
        if (error) {
            EXPECT_EQ(error->code, static_cast<std::int64_t>(SolverError::UnsatisfiableConstraint));
            EXPECT_FALSE(solver_.hasConstraint(kept.constraint));
            return;
        }
        kept_.push_back(kept);
    }

    void addPreference()
    {
        static const double priorities[] = {1, 50, 249, 250, 251, 500, 749, 750, 999};
        std::vector<Term> terms = randomTerms();
        Relation relation = randomRelation();
        double strength = strength::fromPriority(priorities[std::uniform_int_distribution<int>(0, 8)(random_)]);
        double constant = randomConstant();
        Kept kept{terms, relation, strength, constant, make(terms, constant, relation, strength), true, false};
        ASSERT_FALSE(solver_.addConstraint(kept.constraint));
        kept_.push_back(kept);
    }

    std::size_t pick() { return std::uniform_int_distribution<std::size_t>(0, kept_.size() - 1)(random_); }

    void removeOne()
    {
        if (kept_.empty())
            return;
        std::size_t at = pick();
        if (kept_[at].edit)
            ASSERT_FALSE(solver_.removeEditVariable(kept_[at].terms.front().variable));
        else
            ASSERT_FALSE(solver_.removeConstraint(kept_[at].constraint));
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void changeConstant()
    {
        if (kept_.empty())
            return;
        Kept& kept = kept_[pick()];
        if (kept.edit)
            return;
        bool consistent = kept.strength < strength::required || std::bernoulli_distribution(0.7)(random_);
        double constant = kept.strength < strength::required || !consistent
            ? randomConstant()
            : witnessConstant(kept.terms, kept.relation);
        bool othersAtWitness =
            std::all_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return &k == &kept || k.atWitness; });
        auto error = solver_.setConstant(kept.constraint, constant);
        if (kept.strength < strength::required || (consistent && othersAtWitness)) {
            ASSERT_FALSE(error) << "a satisfiable constant was refused";
        }
        if (error) {
            EXPECT_EQ(error->code, static_cast<std::int64_t>(SolverError::UnsatisfiableConstraint));
            return;
        }
        kept.constant = constant;
        if (kept.strength >= strength::required)
            kept.atWitness = consistent;
    }

    void edit()
    {
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, variables_.size() - 1)(random_);
        const Variable& variable = variables_[at];
        auto found = std::find_if(kept_.begin(), kept_.end(),
            [&](const Kept& k) { return k.edit && k.terms.front().variable.sameAs(variable); });
        if (found == kept_.end()) {
            static const double strengths[] = {strength::weak, strength::medium, strength::strong};
            double strength = strengths[std::uniform_int_distribution<int>(0, 2)(random_)];
            ASSERT_FALSE(solver_.addEditVariable(variable, strength));
            std::vector<Term> terms{Term(variable)};
            kept_.push_back(
                Kept{terms, Relation::Equal, strength, 0, make(terms, 0, Relation::Equal, strength), true, true});
            found = kept_.end() - 1;
        }
        double value = randomConstant();
        ASSERT_FALSE(solver_.suggestValue(variable, value));
        found->constant = -value;
    }

    void check()
    {
        for (const Kept& k : kept_) {
            if (k.strength >= strength::required) {
                ASSERT_LE(violation(k), 1e-7 * scale(k)) << "a required constraint is broken";
            }
        }
        double incremental = penalty(kept_);

        // The same constraints, solved from nothing.
        Solver fresh;
        for (const Kept& k : kept_)
            ASSERT_FALSE(fresh.addConstraint(make(k.terms, k.constant, k.relation, k.strength)));
        fresh.updateVariables();
        double reference = penalty(kept_);
        // Rounding allowance: a hair of each constraint's size, weighed like its breakage.
        double allowance = 1e-7 * reference;
        for (const Kept& k : kept_)
            allowance += k.strength < strength::required ? 1e-9 * k.strength * scale(k) : 0;
        EXPECT_NEAR(incremental, reference, allowance) << "not optimal";
        solver_.updateVariables();
    }

    std::mt19937& random_;
    std::vector<Variable> variables_;
    std::vector<double> witness_;
    std::vector<Kept> kept_;
    Solver solver_;
};

} // namespace

TEST(SolverRandom, RequiredConstraintsHoldAndSolutionsStayOptimal)
{
    std::mt19937 random(20261212);
    for (int system = 0; system < 300; ++system) {
        SCOPED_TRACE(::testing::Message() << "system " << system);
        RandomSystem randomSystem(random);
        for (int step = 0; step < 40; ++step) {
            randomSystem.step();
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
                return;
        }
    }
}
