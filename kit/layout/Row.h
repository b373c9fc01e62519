#pragma once
// One row of the tableau: constant + Σ coefficient × symbol, cells kept sorted by symbol id.
// As a basic row it reads "basic = row"; before it has a basic it reads "0 = row".
#include "kit/layout/Symbol.h"

#include <vector>

namespace kit::layout {

class Row {
public:
    struct Cell {
        Symbol symbol;
        double coefficient;
    };

    explicit Row(double constant = 0) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell>& cells() const { return cells_; }

    void addToConstant(double value) { constant_ += value; }
    // Adds coefficient × symbol; a coefficient that becomes (near) zero drops the cell.
    void insert(Symbol symbol, double coefficient);
    // Adds coefficient × other, constant included.
    void insert(const Row& other, double coefficient = 1);
    void remove(Symbol symbol);
    void reverseSign();
    double coefficientFor(Symbol symbol) const;

    // "0 = row" becomes "symbol = row", the symbol leaving the cells.
    void solveFor(Symbol symbol);
    // "lhs = row" becomes "rhs = row".
    void solveFor(Symbol lhs, Symbol rhs);
    // Replaces symbol by the given row, when it appears. Answers whether it did.
    bool substitute(Symbol symbol, const Row& row);

private:
    std::vector<Cell>::iterator find(Symbol symbol);
    std::vector<Cell>::const_iterator find(Symbol symbol) const;

    std::vector<Cell> cells_;
    double constant_;
};

} // namespace kit::layout
