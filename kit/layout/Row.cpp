/*
 * Keeps a sparse row as cells sorted by symbol id, so a lookup is a binary search and adding one
 * row to another is a linear merge. Cells whose coefficients cancel to near zero are dropped.
 * solveFor and substitute rewrite the row algebraically, as the pivots of the tableau need.
 */
#include "kit/layout/Row.h"

#include <algorithm>

namespace kit::layout {

namespace {

// Comparator for lower_bound on the id alone: it finds the first cell whose id is not below the
// wanted one.
bool byId(const Row::Cell& cell, std::uint32_t id)
{
    return cell.symbol.id < id;
}

} // namespace

std::vector<Row::Cell>::iterator Row::find(Symbol symbol)
{
    return std::lower_bound(cells_.begin(), cells_.end(), symbol.id, byId);
}

std::vector<Row::Cell>::const_iterator Row::find(Symbol symbol) const
{
    return std::lower_bound(cells_.begin(), cells_.end(), symbol.id, byId);
}

void Row::insert(Symbol symbol, double coefficient)
{
    auto it = find(symbol);
    // lower_bound only gives the insertion point; the id check tells whether the symbol is really
    // present.
    if (it != cells_.end() && it->symbol.id == symbol.id) {
        it->coefficient += coefficient;
        if (nearZero(it->coefficient))
            cells_.erase(it);
    } else if (!nearZero(coefficient)) {
        cells_.insert(it, Cell{symbol, coefficient});
    }
}

void Row::insert(const Row& other, double coefficient)
{
    // The other row's constant is scaled exactly like its cells.
    constant_ += other.constant_ * coefficient;
    // A merge of two sorted lists; the scratch buffer keeps its capacity between calls.
    thread_local std::vector<Cell> merged;
    merged.clear();
    auto a = cells_.begin();
    auto b = other.cells_.begin();
    while (a != cells_.end() || b != other.cells_.end()) {
        // Take from this row when the other is exhausted or this id is smaller; such cells keep
        // their coefficient unchanged.
        if (b == other.cells_.end() || (a != cells_.end() && a->symbol.id < b->symbol.id)) {
            merged.push_back(*a++);
        } else if (a == cells_.end() || b->symbol.id < a->symbol.id) {
            merged.push_back(Cell{b->symbol, b->coefficient * coefficient});
            ++b;
        } else {
            // The same symbol is in both rows. For example, 3 + (−1.5 × 2) = 0, so that cell
            // disappears.
            double sum = a->coefficient + b->coefficient * coefficient;
            if (!nearZero(sum))
                merged.push_back(Cell{a->symbol, sum});
            ++a;
            ++b;
        }
    }
    // Copying back leaves merged's capacity in place for the next call.
    cells_.assign(merged.begin(), merged.end());
}

void Row::remove(Symbol symbol)
{
    auto it = find(symbol);
    if (it != cells_.end() && it->symbol.id == symbol.id)
        cells_.erase(it);
}

void Row::reverseSign()
{
    constant_ = -constant_;
    for (Cell& cell : cells_)
        cell.coefficient = -cell.coefficient;
}

double Row::coefficientFor(Symbol symbol) const
{
    auto it = find(symbol);
    return it != cells_.end() && it->symbol.id == symbol.id ? it->coefficient : 0;
}

void Row::solveFor(Symbol symbol)
{
    auto it = find(symbol);
    // The symbol must be in the row. For example, 0 = 4 + 2s + 6x solved for x gives factor −1/6,
    // so x = −2/3 − 1/3·s.
    double factor = -1 / it->coefficient;
    cells_.erase(it);
    constant_ *= factor;
    for (Cell& cell : cells_)
        cell.coefficient *= factor;
}

void Row::solveFor(Symbol lhs, Symbol rhs)
{
    // "lhs = row" is rewritten as "0 = row − lhs", then solved for rhs like a fresh row.
    insert(lhs, -1);
    solveFor(rhs);
}

bool Row::substitute(Symbol symbol, const Row& row)
{
    auto it = find(symbol);
    if (it == cells_.end() || it->symbol.id != symbol.id)
        return false;
    // The coefficient is read before the erase because the substituted row is scaled by it.
    double coefficient = it->coefficient;
    cells_.erase(it);
    insert(row, coefficient);
    return true;
}

} // namespace kit::layout
