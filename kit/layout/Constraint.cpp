/*
 * Builds constraints around shared immutable data, and the operators that turn "lhs relation rhs"
 * into "lhs − rhs relation 0". Changing the strength makes a new constraint with its own identity
 * and leaves any shared one untouched.
 */
#include "kit/layout/Constraint.h"

#include <algorithm>

namespace kit::layout {

Constraint::Constraint(Expression expression, Relation relation, double strength)
    : data_(std::make_shared<const Data>(
          Data{std::move(expression), relation, std::clamp(strength, 0.0, strength::required)}))
{
}

Constraint::Constraint(const Constraint& other, double strength)
    : Constraint(other.expression(), other.relation(), strength)
{
}

Constraint operator==(const Expression& lhs, const Expression& rhs)
{
    return Constraint(lhs - rhs, Relation::Equal);
}

Constraint operator<=(const Expression& lhs, const Expression& rhs)
{
    return Constraint(lhs - rhs, Relation::LessOrEqual);
}

Constraint operator>=(const Expression& lhs, const Expression& rhs)
{
    return Constraint(lhs - rhs, Relation::GreaterOrEqual);
}

Constraint operator|(const Constraint& constraint, double strength)
{
    return Constraint(constraint, strength);
}

} // namespace kit::layout
