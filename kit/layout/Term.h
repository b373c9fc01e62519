/*
 * Pairs a variable with a coefficient; a variable alone converts implicitly to weight 1.
 */
#pragma once
#include "kit/layout/Variable.h"

namespace kit::layout {

// coefficient × variable
struct Term {
    Term(Variable variable, double coefficient = 1) : variable(std::move(variable)), coefficient(coefficient) {}

    Variable variable;
    double coefficient;
};

} // namespace kit::layout
