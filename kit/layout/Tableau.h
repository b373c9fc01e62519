#pragma once
// The simplex tableau under the solver: basic rows, the objective, symbol ids, and the primal and
// dual simplex steps. It knows nothing of constraints or variables.
#include "kit/layout/Row.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kit::layout {

class Tableau {
public:
    Symbol newSymbol(SymbolKind kind);
    // Drops the symbol from every row (and its own row when basic) and frees its id for reuse.
    void releaseSymbol(Symbol symbol);

    Row* rowFor(Symbol basic);
    void insertRow(Symbol basic, Row row);
    Row takeRow(Symbol basic);

    Row& objective() { return objective_; }

    // Replaces symbol by row in every row and the objectives; notes rows that became infeasible.
    void substitute(Symbol symbol, const Row& row);
    void pivot(Symbol leaving, Symbol entering);

    // Primal simplex on the objective. False when it is unbounded (it cannot be while every
    // objective cell weighs a restricted symbol).
    bool optimize() { return optimize(objective_); }
    // Phase one for a row with no obvious basic: answers whether the row could be satisfied.
    // On success the row is part of the tableau; on failure the tableau is as before.
    bool addWithArtificialVariable(const Row& row);
    // Dual simplex over the infeasible rows. False when some row cannot be made feasible.
    bool dualOptimize();
    void noteIfInfeasible(Symbol basic, const Row& row);

    // The row to pivot a constraint's marker into the basis with, before dropping it.
    Symbol markerLeavingRow(Symbol marker) const;

    // Renames symbol to symbol' + delta everywhere, which is how a constraint's constant moves
    // when symbol is its marker. Rows that turn infeasible are noted for dualOptimize.
    void shift(Symbol symbol, double delta);
    // Whether that shift would move a row whose basic is a dummy (and so must stay 0) off zero.
    bool shiftMovesDummyRow(Symbol symbol, double delta) const;

private:
    struct Entry {
        Symbol basic;
        Row row;
    };

    bool optimize(Row& objective);
    Symbol leavingRow(Symbol entering) const;

    std::vector<Entry> rows_;
    std::vector<std::int32_t> position_; // by symbol id: index in rows_, or −1 when not basic
    std::vector<std::uint32_t> freeIds_;
    std::uint32_t nextId_ = 1;
    Row objective_;
    std::optional<Row> artificial_;
    std::vector<Symbol> infeasible_;
    std::size_t dummyRows_ = 0; // rows whose basic is a dummy: few, and usually none
};

} // namespace kit::layout
