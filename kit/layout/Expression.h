#pragma once
// A linear expression: Σ coefficient × variable + constant. Doubles, variables and terms convert
// to it, so `2 * x + y - 10` reads as written.
#include "kit/layout/Term.h"

#include <vector>

namespace kit::layout {

class Expression {
public:
    Expression(double constant = 0) : constant_(constant) {}
    Expression(Variable variable) : terms_{Term(std::move(variable))} {}
    Expression(Term term) : terms_{std::move(term)} {}
    Expression(std::vector<Term> terms, double constant) : terms_(std::move(terms)), constant_(constant) {}

    const std::vector<Term>& terms() const { return terms_; }
    double constant() const { return constant_; }
    // The value at the variables' current values.
    double value() const;

    Expression& operator+=(const Expression& other);
    Expression& operator*=(double factor);

private:
    std::vector<Term> terms_;
    double constant_ = 0;
};

Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator-(Expression a);
Expression operator*(Expression a, double factor);
Expression operator*(double factor, Expression a);
Expression operator/(Expression a, double divisor);

} // namespace kit::layout
