/*
 * Implements the solver over a tableau and keeps each added constraint with the symbols it brought
 * in. It also counts how many kept constraints use each variable and maps edit variables to the
 * equality constraints that drive them. Adding builds a row with already-basic variables
 * substituted, then either picks a subject to enter the basis or falls back to an
 * artificial-variable phase, and optimizes. Removing brings the constraint's marker into the basis
 * and drops that row. Changing a constant shifts the marker and repairs feasibility with the dual
 * simplex, undoing the shift if that fails.
 */
#include "kit/layout/Solver.h"

#include "kit/layout/Tableau.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace kit::layout {

namespace {

kit::Error failure(SolverError code, const char* description)
{
    return kit::Error{solverErrorDomain, static_cast<std::int64_t>(code), description};
}

// The symbols a constraint brought into the tableau. The marker is the one whose removal removes
// the constraint; markerCoefficient is its coefficient in the constraint's own row, which tells
// how a change of the constant moves it.
struct Tag {
    Symbol marker;
    Symbol other;
    double markerCoefficient = 1;
};

struct Kept {
    Constraint constraint;
    Tag tag;
    // The expression constant the constraint has now. setConstant updates it, while the Constraint
    // itself keeps its original expression.
    double constant;
};

struct VariableEntry {
    Variable variable;
    Symbol symbol;
    // Counts the nonzero terms in kept constraints that name this variable, so x + x counts twice.
    int uses;
};

bool finite(const Expression& expression)
{
    for (const Term& term : expression.terms()) {
        if (!std::isfinite(term.coefficient))
            return false;
    }
    return std::isfinite(expression.constant());
}

kit::Error nonFinite()
{
    return failure(SolverError::NonFiniteNumber, "non-finite number");
}

} // namespace

struct Solver::Impl {
    Tableau tableau;
    std::unordered_map<const void*, Kept> constraints;
    // variables is dense so updateVariables can walk it; variableIndex maps a variable's key to
    // its slot there.
    std::unordered_map<const void*, std::size_t> variableIndex;
    std::vector<VariableEntry> variables;
    // Holds each edit's constraint, keyed by variable, so suggestValue and removeEditVariable can
    // reach it.
    std::unordered_map<const void*, Constraint> edits;

    Symbol useVariable(const Variable& variable)
    {
        // try_emplace records the next slot only for a new key; a known variable keeps its symbol.
        auto [it, added] = variableIndex.try_emplace(variable.key(), variables.size());
        if (added)
            variables.push_back(VariableEntry{variable, tableau.newSymbol(SymbolKind::External), 0});
        VariableEntry& entry = variables[it->second];
        ++entry.uses;
        return entry.symbol;
    }

    // A variable no kept constraint mentions leaves the tableau, so its id can be reused.
    void dropUses(const Constraint& constraint)
    {
        for (const Term& term : constraint.expression().terms()) {
            // Terms are skipped exactly as createRow skips them, so the counts rise and fall over
            // the same terms.
            if (nearZero(term.coefficient))
                continue;
            auto it = variableIndex.find(term.variable.key());
            // Every counted term was registered by useVariable, so this lookup finds it.
            std::size_t at = it->second;
            if (--variables[at].uses > 0)
                continue;
            tableau.releaseSymbol(variables[at].symbol);
            variableIndex.erase(it);
            // Swap-and-pop: the last entry moves into the freed slot, and its index is pointed at
            // the new slot.
            if (at != variables.size() - 1) {
                variables[at] = std::move(variables.back());
                variableIndex[variables[at].variable.key()] = at;
            }
            variables.pop_back();
        }
    }

    Row createRow(const Constraint& constraint, Tag& tag)
    {
        const Expression& expression = constraint.expression();
        Row row(expression.constant());
        for (const Term& term : expression.terms()) {
            if (nearZero(term.coefficient))
                continue;
            Symbol symbol = useVariable(term.variable);
            // A variable that is already basic is replaced by its row, so the new row holds only
            // parametric symbols. For example, with x = 5 + s, the term 2x adds 10 to the constant
            // and 2 to s.
            if (const Row* basic = tableau.rowFor(symbol))
                row.insert(*basic, term.coefficient);
            else
                row.insert(symbol, term.coefficient);
        }

        Row& objective = tableau.objective();
        double strength = constraint.strength();
        bool required = constraint.isRequired();
        if (constraint.relation() == Relation::Equal) {
            if (required) {
                // A required equation gets a dummy marker, fixed at 0, so the row holds exactly
                // and can still be found for removal.
                tag.marker = tableau.newSymbol(SymbolKind::Dummy);
                tag.markerCoefficient = 1;
                row.insert(tag.marker, 1);
            } else {
                // expression = plus − minus, both errors weighed by the strength
                tag.marker = tableau.newSymbol(SymbolKind::Error);
                tag.other = tableau.newSymbol(SymbolKind::Error);
                // The marker's coefficient is recorded to match its insertion, because setConstant
                // scales by it.
                tag.markerCoefficient = -1;
                row.insert(tag.marker, -1);
                row.insert(tag.other, 1);
                // Both errors cost strength per unit in the objective, so minimizing it pulls them
                // toward 0, stronger constraints first.
                objective.insert(tag.marker, strength);
                objective.insert(tag.other, strength);
            }
        } else {
            // expression + slack = 0 for ≤, expression − slack = 0 for ≥; an error relaxes it.
            double sign = constraint.relation() == Relation::LessOrEqual ? 1 : -1;
            tag.marker = tableau.newSymbol(SymbolKind::Slack);
            tag.markerCoefficient = sign;
            // For example, x ≤ 10 becomes 0 = −10 + x + s, that is x = 10 − s with s ≥ 0.
            row.insert(tag.marker, sign);
            if (!required) {
                tag.other = tableau.newSymbol(SymbolKind::Error);
                // The error, with the opposite sign, lets the expression pass its bound at a cost.
                // For ≤ the row reads x = 10 − s + e.
                row.insert(tag.other, -sign);
                objective.insert(tag.other, strength);
            }
        }
        // The constant is kept ≥ 0. chooseSubject takes a restricted marker only when its
        // coefficient is negative, so solving for it gives a value ≥ 0.
        if (row.constant() < 0)
            row.reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag)
    {
        for (const Row::Cell& cell : row.cells()) {
            // An external symbol is unrestricted in sign, so it can take the row as its basic
            // without any feasibility check.
            if (cell.symbol.isExternal())
                return cell.symbol;
        }
        if (tag.marker.isPivotable() && row.coefficientFor(tag.marker) < 0)
            return tag.marker;
        if (tag.other.isPivotable() && row.coefficientFor(tag.other) < 0)
            return tag.other;
        // An invalid symbol means no direct subject; add then checks the dummies-only case or runs
        // the artificial phase.
        return {};
    }

    static bool onlyDummies(const Row& row)
    {
        for (const Row::Cell& cell : row.cells()) {
            if (!cell.symbol.isDummy())
                return false;
        }
        return true;
    }

    void releaseTag(const Tag& tag)
    {
        tableau.releaseSymbol(tag.marker);
        if (tag.other.valid())
            tableau.releaseSymbol(tag.other);
    }

    std::optional<kit::Error> add(const Constraint& constraint)
    {
        // Identity is by key: copies of one constraint collide here, while an equal constraint
        // built separately does not.
        if (constraints.count(constraint.key()))
            return failure(SolverError::DuplicateConstraint, "duplicate constraint");
        if (!finite(constraint.expression()))
            return nonFinite();
        Tag tag;
        Row row = createRow(constraint, tag);
        Symbol subject = chooseSubject(row, tag);
        bool satisfied = true;
        if (!subject.valid() && onlyDummies(row)) {
            // Every symbol is fixed at 0: the row repeats required equations, or contradicts them.
            satisfied = nearZero(row.constant());
            // The row's own marker is a dummy in this case. Making it the basic lets remove find
            // and drop the row later.
            subject = tag.marker;
        }
        if (!satisfied) {
            releaseTag(tag);
            // Undoing the use counts releases any variable symbols this add introduced.
            dropUses(constraint);
            return failure(SolverError::UnsatisfiableConstraint, "unsatisfiable constraint");
        }
        if (subject.valid()) {
            row.solveFor(subject);
            // The subject is eliminated from every other row and from the objective before its row
            // is stored.
            tableau.substitute(subject, row);
            tableau.insertRow(subject, std::move(row));
        } else if (!tableau.addWithArtificialVariable(row)) {
            releaseTag(tag);
            dropUses(constraint);
            // Phase one may have moved the solution; the earlier optimum comes back.
            tableau.optimize();
            return failure(SolverError::UnsatisfiableConstraint, "unsatisfiable constraint");
        }
        // The kept copy holds the shared data alive, so its pointer key cannot be reused while the
        // constraint is kept.
        constraints.emplace(constraint.key(), Kept{constraint, tag, constraint.expression().constant()});
        if (!tableau.optimize())
            return failure(SolverError::InternalError, "unbounded objective");
        return std::nullopt;
    }

    // Subtracts strength × error, cancelling what createRow added. If the error is basic, its row
    // is subtracted instead, because the objective holds only parametric symbols.
    void removeErrorFromObjective(Symbol error, double strength)
    {
        Row& objective = tableau.objective();
        if (const Row* row = tableau.rowFor(error))
            objective.insert(*row, -strength);
        else
            objective.insert(error, -strength);
    }

    std::optional<kit::Error> remove(const Constraint& constraint)
    {
        auto it = constraints.find(constraint.key());
        if (it == constraints.end())
            return failure(SolverError::UnknownConstraint, "unknown constraint");
        // Moved out before erasing, since the map entry goes away.
        Kept kept = std::move(it->second);
        constraints.erase(it);

        const Tag& tag = kept.tag;
        double strength = kept.constraint.strength();
        // A required constraint's other symbol has the Invalid kind, and slack or dummy markers
        // never enter the objective, so only error symbols are handled here.
        if (tag.marker.kind == SymbolKind::Error)
            removeErrorFromObjective(tag.marker, strength);
        if (tag.other.kind == SymbolKind::Error)
            removeErrorFromObjective(tag.other, strength);

        // Bring the marker into the basis and drop its row: what is left is the other constraints.
        if (!tableau.rowFor(tag.marker)) {
            // A parametric marker is pivoted in through the row markerLeavingRow picks. That row
            // is then discarded, not reinserted, which drops the constraint's equation. releaseTag
            // drops the row of a marker that was already basic.
            Symbol leaving = tableau.markerLeavingRow(tag.marker);
            // An invalid result means the marker appears in no row, so there is nothing to
            // eliminate.
            if (leaving.valid()) {
                Row row = tableau.takeRow(leaving);
                row.solveFor(leaving, tag.marker);
                tableau.substitute(tag.marker, row);
            }
        }
        releaseTag(tag);
        dropUses(kept.constraint);
        if (!tableau.optimize())
            return failure(SolverError::InternalError, "unbounded objective");
        return std::nullopt;
    }

    std::optional<kit::Error> setConstant(const Constraint& constraint, double constant)
    {
        auto it = constraints.find(constraint.key());
        if (it == constraints.end())
            return failure(SolverError::UnknownConstraint, "unknown constraint");
        if (!std::isfinite(constant))
            return nonFinite();
        Kept& kept = it->second;
        // The row read e + c + m·marker = 0; with c + δ it reads the same once marker = marker' + m·δ.
        double delta = (constant - kept.constant) * kept.tag.markerCoefficient;
        if (delta == 0)
            return std::nullopt;
        Symbol marker = kept.tag.marker;
        // A dummy row's constant must stay 0, so such a shift fails before the tableau is touched.
        if (tableau.shiftMovesDummyRow(marker, delta))
            return failure(SolverError::UnsatisfiableConstraint, "unsatisfiable constraint");
        tableau.shift(marker, delta);
        // When the dual simplex cannot restore feasibility, the shift is reversed and the dual
        // pass rerun to return to the previous solution.
        if (!tableau.dualOptimize()) {
            tableau.shift(marker, -delta);
            tableau.dualOptimize();
            return failure(SolverError::UnsatisfiableConstraint, "unsatisfiable constraint");
        }
        // The constant is stored only on success, so the next delta is measured from what the
        // tableau reflects.
        kept.constant = constant;
        return std::nullopt;
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>())
{
}

Solver::~Solver() = default;

std::optional<kit::Error> Solver::addConstraint(const Constraint& constraint)
{
    return impl_->add(constraint);
}

std::optional<kit::Error> Solver::removeConstraint(const Constraint& constraint)
{
    return impl_->remove(constraint);
}

bool Solver::hasConstraint(const Constraint& constraint) const
{
    return impl_->constraints.count(constraint.key()) > 0;
}

std::optional<kit::Error> Solver::setConstant(const Constraint& constraint, double constant)
{
    return impl_->setConstant(constraint, constant);
}

std::optional<kit::Error> Solver::addEditVariable(const Variable& variable, double strength)
{
    if (impl_->edits.count(variable.key()))
        return failure(SolverError::DuplicateEditVariable, "duplicate edit variable");
    // Below required, the edit gets two error symbols, with its marker among them, so suggestions
    // shift a symbol the solver may trade off.
    if (strength >= strength::required)
        return failure(SolverError::RequiredEditVariable, "an edit variable cannot be required");
    // The expression is the bare variable with constant 0, so the edit holds variable = 0 at this
    // strength until a suggestion arrives.
    Constraint edit(Expression(variable), Relation::Equal, strength);
    if (auto error = impl_->add(edit))
        return error;
    // The edit is recorded only after the add succeeds, so a failed add leaves no edit behind.
    impl_->edits.emplace(variable.key(), edit);
    return std::nullopt;
}

std::optional<kit::Error> Solver::removeEditVariable(const Variable& variable)
{
    auto it = impl_->edits.find(variable.key());
    if (it == impl_->edits.end())
        return failure(SolverError::UnknownEditVariable, "unknown edit variable");
    // Copied before the erase because it is then passed on to remove.
    Constraint edit = it->second;
    impl_->edits.erase(it);
    return impl_->remove(edit);
}

bool Solver::hasEditVariable(const Variable& variable) const
{
    return impl_->edits.count(variable.key()) > 0;
}

std::optional<kit::Error> Solver::suggestValue(const Variable& variable, double value)
{
    auto it = impl_->edits.find(variable.key());
    if (it == impl_->edits.end())
        return failure(SolverError::UnknownEditVariable, "unknown edit variable");
    // The edit reads variable − value = 0.
    return impl_->setConstant(it->second, -value);
}

void Solver::updateVariables()
{
    for (VariableEntry& entry : impl_->variables) {
        const Row* row = impl_->tableau.rowFor(entry.symbol);
        // A parametric symbol is 0 in the basic solution, so a variable without a row reads 0.
        entry.variable.setValue(row ? row->constant() : 0);
    }
}

} // namespace kit::layout
