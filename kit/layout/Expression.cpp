/*
 * Evaluates linear expressions and builds them with arithmetic operators. Each operator takes its
 * left operand by value and folds the right one in through += or *=.
 */
#include "kit/layout/Expression.h"

namespace kit::layout {

double Expression::value() const
{
    double sum = constant_;
    for (const Term& term : terms_)
        sum += term.coefficient * term.variable.value();
    return sum;
}

Expression& Expression::operator+=(const Expression& other)
{
    // Terms are appended, not merged, so x + x holds two terms for x. The solver sums them later,
    // when it inserts them into a row by symbol.
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

Expression& Expression::operator*=(double factor)
{
    for (Term& term : terms_)
        term.coefficient *= factor;
    constant_ *= factor;
    return *this;
}

Expression operator+(Expression a, const Expression& b)
{
    return a += b;
}

Expression operator-(Expression a, const Expression& b)
{
    return a += -b;
}

Expression operator-(Expression a)
{
    return a *= -1;
}

Expression operator*(Expression a, double factor)
{
    return a *= factor;
}

Expression operator*(double factor, Expression a)
{
    return a *= factor;
}

Expression operator/(Expression a, double divisor)
{
    // A divisor of 0 makes the coefficients non-finite, and the solver rejects such constraints.
    return a *= 1 / divisor;
}

} // namespace kit::layout
