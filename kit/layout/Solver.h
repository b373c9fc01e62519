#pragma once
// An incremental Cassowary solver: constraints come and go, edit variables and kept constraints
// change their constants, and each change re-solves from the previous solution.
// Failures are answered as values; the solver is unchanged after a failed call.
#include "kit/foundation/Error.h"
#include "kit/layout/Constraint.h"

#include <memory>
#include <optional>

namespace kit::layout {

inline constexpr const char* solverErrorDomain = "kit.layout";

enum class SolverError {
    UnsatisfiableConstraint = 1,
    DuplicateConstraint,
    UnknownConstraint,
    DuplicateEditVariable,
    UnknownEditVariable,
    RequiredEditVariable,
    NonFiniteNumber, // a NaN or infinite coefficient, constant or suggestion would poison every value
    InternalError,
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    [[nodiscard]] std::optional<kit::Error> addConstraint(const Constraint& constraint);
    [[nodiscard]] std::optional<kit::Error> removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    // Gives a kept constraint a new expression constant (the constraint reads expression + constant
    // relation 0) and re-solves from the current solution, without rebuilding.
    [[nodiscard]] std::optional<kit::Error> setConstant(const Constraint& constraint, double constant);

    // An edit variable follows suggestValue at the given (non-required) strength.
    [[nodiscard]] std::optional<kit::Error> addEditVariable(const Variable& variable, double strength);
    [[nodiscard]] std::optional<kit::Error> removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    [[nodiscard]] std::optional<kit::Error> suggestValue(const Variable& variable, double value);

    // Writes the current solution into every variable of the kept constraints.
    void updateVariables();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kit::layout
