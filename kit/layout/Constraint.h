#pragma once
// A relation between an expression and zero, with a strength. Immutable; copies share one
// identity, which is what the solver keys on.
#include "kit/layout/Expression.h"
#include "kit/layout/Strength.h"

#include <memory>

namespace kit::layout {

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

class Constraint {
public:
    // expression relation 0
    Constraint(Expression expression, Relation relation, double strength = strength::required);
    // The same relation as other, as a new constraint with another strength.
    Constraint(const Constraint& other, double strength);

    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    double strength() const { return data_->strength; }
    bool isRequired() const { return data_->strength >= strength::required; }

    const void* key() const { return data_.get(); }
    bool sameAs(const Constraint& other) const { return data_ == other.data_; }

private:
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
    };
    std::shared_ptr<const Data> data_;
};

// lhs relation rhs, as lhs − rhs relation 0.
Constraint operator==(const Expression& lhs, const Expression& rhs);
Constraint operator<=(const Expression& lhs, const Expression& rhs);
Constraint operator>=(const Expression& lhs, const Expression& rhs);
// (x == y) | strength::weak
Constraint operator|(const Constraint& constraint, double strength);

} // namespace kit::layout
