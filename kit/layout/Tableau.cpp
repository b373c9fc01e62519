/*
 * Holds the simplex rows keyed by basic symbol; position_ maps each symbol id to its row index or
 * notBasic, and released ids are reused from a free list. A pivot rewrites one row for the
 * entering symbol and substitutes it into every other row, the objective and, during phase one,
 * the artificial objective. optimize runs the primal simplex. dualOptimize repairs restricted rows
 * that a shift left negative, which noteIfInfeasible queues. dummyRows_ counts rows whose basic is
 * a dummy, so shiftMovesDummyRow can skip its scan when there are none.
 */
#include "kit/layout/Tableau.h"

#include <limits>

namespace kit::layout {

namespace {

constexpr std::int32_t notBasic = -1;

} // namespace

Symbol Tableau::newSymbol(SymbolKind kind)
{
    std::uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = nextId_++;
        // position_ grows with each fresh id, so rowFor can index it for any id handed out.
        position_.resize(nextId_, notBasic);
    }
    return Symbol{id, kind};
}

void Tableau::releaseSymbol(Symbol symbol)
{
    if (rowFor(symbol))
        takeRow(symbol);
    // Rounding can leave a tiny coefficient behind; a reused id must not inherit it.
    for (Entry& entry : rows_)
        entry.row.remove(symbol);
    objective_.remove(symbol);
    // The id is freed only after its row and every cell naming it are gone.
    freeIds_.push_back(symbol.id);
}

Row* Tableau::rowFor(Symbol basic)
{
    // The symbol's id must come from newSymbol, or it lies outside position_.
    std::int32_t at = position_[basic.id];
    return at == notBasic ? nullptr : &rows_[at].row;
}

void Tableau::insertRow(Symbol basic, Row row)
{
    position_[basic.id] = static_cast<std::int32_t>(rows_.size());
    rows_.push_back(Entry{basic, std::move(row)});
    dummyRows_ += basic.isDummy();
}

Row Tableau::takeRow(Symbol basic)
{
    std::int32_t at = position_[basic.id];
    Row row = std::move(rows_[at].row);
    // Swap-and-pop: the last row fills the gap and its position is updated. Row order matters
    // nowhere, since ties in leavingRow go by id.
    if (static_cast<std::size_t>(at) != rows_.size() - 1) {
        rows_[at] = std::move(rows_.back());
        position_[rows_[at].basic.id] = at;
    }
    rows_.pop_back();
    position_[basic.id] = notBasic;
    // The bool counts as 0 or 1.
    dummyRows_ -= basic.isDummy();
    return row;
}

void Tableau::noteIfInfeasible(Symbol basic, const Row& row)
{
    // Only restricted basics must stay ≥ 0; a hair below zero is rounding, not infeasibility.
    if (!basic.isExternal() && row.constant() < -1.0e-8)
        infeasible_.push_back(basic);
}

void Tableau::substitute(Symbol symbol, const Row& row)
{
    for (Entry& entry : rows_) {
        // Only rows that actually contained the symbol can have gone negative, so only those are
        // queued.
        if (entry.row.substitute(symbol, row))
            noteIfInfeasible(entry.basic, entry.row);
    }
    objective_.substitute(symbol, row);
    // During phase one, the artificial objective must follow every pivot, just like the real one.
    if (artificial_)
        artificial_->substitute(symbol, row);
}

void Tableau::pivot(Symbol leaving, Symbol entering)
{
    Row row = takeRow(leaving);
    // For example, s = 4 − 2x with x entering becomes 0 = 4 − 2x − s, then x = 2 − 0.5s.
    row.solveFor(leaving, entering);
    substitute(entering, row);
    insertRow(entering, std::move(row));
}

Symbol Tableau::leavingRow(Symbol entering) const
{
    // Least ratio; ties go to the smallest id so the simplex cannot cycle.
    double best = std::numeric_limits<double>::max();
    Symbol found;
    for (const Entry& entry : rows_) {
        // External basics are unrestricted, so they never limit how far the entering symbol can
        // rise.
        if (entry.basic.isExternal())
            continue;
        double coefficient = entry.row.coefficientFor(entering);
        if (coefficient >= 0)
            continue;
        // Only a negative coefficient makes this basic fall as the entering symbol rises. For
        // example, s = 6 − 3e lets e rise to 2 before s reaches 0.
        double ratio = -entry.row.constant() / coefficient;
        if (ratio < best || (ratio == best && entry.basic.id < found.id)) {
            best = ratio;
            found = entry.basic;
        }
    }
    return found;
}

bool Tableau::optimize(Row& objective)
{
    for (;;) {
        // Cells are sorted by id, so the first negative one is the smallest id (Bland's rule).
        Symbol entering;
        for (const Row::Cell& cell : objective.cells()) {
            // Dummies are fixed at 0, so they never enter.
            if (cell.coefficient < 0 && !cell.symbol.isDummy()) {
                entering = cell.symbol;
                break;
            }
        }
        if (!entering.valid())
            return true;
        Symbol leaving = leavingRow(entering);
        // No row bounds the entering symbol, so the objective is unbounded and the caller gets
        // false.
        if (!leaving.valid())
            return false;
        pivot(leaving, entering);
    }
}

bool Tableau::addWithArtificialVariable(const Row& row)
{
    Symbol artificial = newSymbol(SymbolKind::Slack);
    // The row becomes the artificial symbol's own row, and a copy serves as the phase-one
    // objective. Driving it to 0 means the row can hold with the artificial symbol at 0.
    insertRow(artificial, row);
    artificial_ = row;
    // Satisfied only when phase one reaches an optimum of (near) zero.
    bool satisfied = optimize(*artificial_) && nearZero(artificial_->constant());
    artificial_.reset();

    if (rowFor(artificial)) {
        Row artificialRow = takeRow(artificial);
        // The new row's own symbols appear only in this row now, so dropping it undoes the add.
        if (satisfied && !artificialRow.cells().empty()) {
            Symbol entering;
            for (const Row::Cell& cell : artificialRow.cells()) {
                if (cell.symbol.isPivotable()) {
                    entering = cell.symbol;
                    break;
                }
            }
            // Only dummies left: the row repeats required equations; keep it as a dummy's row.
            if (!entering.valid())
                entering = artificialRow.cells().front().symbol;
            // The artificial symbol enters the rewritten row, but releaseSymbol below strips it
            // from every row; at value 0 that changes nothing.
            artificialRow.solveFor(artificial, entering);
            substitute(entering, artificialRow);
            insertRow(entering, std::move(artificialRow));
        }
    }
    // If phase one pivoted the artificial symbol out, releasing it removes its column, which fixes
    // it at 0.
    releaseSymbol(artificial);
    return satisfied;
}

bool Tableau::dualOptimize()
{
    while (!infeasible_.empty()) {
        Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        Row* row = rowFor(leaving);
        // The symbol may have left the basis or become feasible since it was queued.
        if (!row || row->constant() >= -1.0e-8)
            continue;
        double best = std::numeric_limits<double>::max();
        Symbol entering;
        for (const Row::Cell& cell : row->cells()) {
            // Only a positive coefficient can raise a negative basic; dummies stay fixed.
            if (cell.coefficient <= 0 || cell.symbol.isDummy())
                continue;
            // The least ratio of objective coefficient to row coefficient keeps the objective
            // optimal through the pivot.
            double ratio = objective_.coefficientFor(cell.symbol) / cell.coefficient;
            if (ratio < best) {
                best = ratio;
                entering = cell.symbol;
            }
        }
        if (!entering.valid()) {
            // The queue is cleared so stale entries do not carry into the next call.
            infeasible_.clear();
            return false;
        }
        pivot(leaving, entering);
    }
    return true;
}

Symbol Tableau::markerLeavingRow(Symbol marker) const
{
    // A dummy's row first: pivoting on it keeps dummy rows free of anything but dummies.
    // Then the restricted row with the least ratio, and an external row last.
    double bestNegative = std::numeric_limits<double>::max();
    double bestPositive = std::numeric_limits<double>::max();
    Symbol negative, positive, external;
    for (const Entry& entry : rows_) {
        double coefficient = entry.row.coefficientFor(marker);
        if (coefficient == 0)
            continue;
        if (entry.basic.isDummy())
            return entry.basic;
        if (entry.basic.isExternal()) {
            external = entry.basic;
        } else if (coefficient < 0) {
            // Restricted row with a negative coefficient: the usual least ratio.
            double ratio = -entry.row.constant() / coefficient;
            if (ratio < bestNegative) {
                bestNegative = ratio;
                negative = entry.basic;
            }
        } else {
            // Restricted row with a positive coefficient, ranked by its own ratio, used only when
            // no negative one exists.
            double ratio = entry.row.constant() / coefficient;
            if (ratio < bestPositive) {
                bestPositive = ratio;
                positive = entry.basic;
            }
        }
    }
    if (negative.valid())
        return negative;
    if (positive.valid())
        return positive;
    // An external row comes last; the result is invalid when the marker appears in no row.
    return external;
}

void Tableau::shift(Symbol symbol, double delta)
{
    if (Row* row = rowFor(symbol)) {
        // A basic symbol's own row drops by δ, because its new value is the old one minus δ.
        row->addToConstant(-delta);
        noteIfInfeasible(symbol, *row);
        return;
    }
    for (Entry& entry : rows_) {
        double coefficient = entry.row.coefficientFor(symbol);
        if (coefficient == 0)
            continue;
        // A parametric symbol is replaced by symbol' + δ, so each row's constant moves by
        // coefficient × δ.
        entry.row.addToConstant(coefficient * delta);
        noteIfInfeasible(entry.basic, entry.row);
    }
    // The objective's constant is moved the same way, so its value stays consistent with the rows.
    objective_.addToConstant(objective_.coefficientFor(symbol) * delta);
}

bool Tableau::shiftMovesDummyRow(Symbol symbol, double delta) const
{
    if (dummyRows_ == 0)
        return false;
    for (const Entry& entry : rows_) {
        if (!entry.basic.isDummy())
            continue;
        // Same arithmetic as shift: the symbol's own dummy row moves by −δ, and any other dummy
        // row by coefficient × δ.
        double change = entry.basic.id == symbol.id ? -delta : entry.row.coefficientFor(symbol) * delta;
        if (!nearZero(entry.row.constant() + change))
            return true;
    }
    return false;
}

} // namespace kit::layout
