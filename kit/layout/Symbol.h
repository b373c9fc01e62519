#pragma once
// The solver's own names for the columns of its tableau.
#include <cstdint>

namespace kit::layout {

enum class SymbolKind : std::uint8_t {
    Invalid,
    External, // a user variable; unrestricted in sign
    Slack, // ≥ 0, turns an inequality into an equation
    Error, // ≥ 0, how far a non-required constraint is broken; weighted in the objective
    Dummy, // fixed at 0; marks a required equation so it can be found and removed
};

struct Symbol {
    std::uint32_t id = 0;
    SymbolKind kind = SymbolKind::Invalid;

    bool valid() const { return kind != SymbolKind::Invalid; }
    bool isExternal() const { return kind == SymbolKind::External; }
    bool isDummy() const { return kind == SymbolKind::Dummy; }
    // Symbols the simplex may move into the basis.
    bool isPivotable() const { return kind == SymbolKind::Slack || kind == SymbolKind::Error; }
};

inline bool nearZero(double value)
{
    constexpr double epsilon = 1.0e-8;
    return value < epsilon && value > -epsilon;
}

} // namespace kit::layout
