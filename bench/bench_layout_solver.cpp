// The solver under an answer row's layout (bench/layout_answer_row.txt): built and solved from
// nothing, and re-solved after the picture's gap changes. bench/kiwi_peer.py times the same
// system through python3-kiwisolver in the same run.
#include "kit/layout/Solver.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace kit::layout;

namespace {

// One line of the system file, read as an optional word "kept", then priority, relation, constant
// and any number of name and coefficient pairs; the defaults apply only to fields a line never
// reaches.
struct Line {
    bool kept = false;
    double priority = 1000;
    Relation relation = Relation::Equal;
    double constant = 0;
    // Each index points into System::names and, after build, into Built::variables at the same
    // position.
    std::vector<std::pair<std::size_t, double>> terms; // variable index, coefficient
};

// Names are stored in the order they first appear, so a name's position is its variable's position
// when built.
struct System {
    std::vector<std::string> names;
    std::vector<Line> lines;
    // If "cell.h" never appears, the map's operator[] inserts it with 0, so this would read the
    // first variable.
    std::size_t height = 0; // index of cell.h
    bool loaded = false;
};

// Run from the repository's root, as ./run bench does.
const System& answerRow()
{
    // Parsed once, on first call, from a path relative to the working directory; an unopened file
    // yields no lines, so loaded stays false instead of failing here.
    static const System system = [] {
        System s;
        std::ifstream file("bench/layout_answer_row.txt");
        std::map<std::string, std::size_t> index;
        std::string text;
        while (std::getline(file, text)) {
            // Blank lines and lines starting with '#' carry no constraint.
            if (text.empty() || text[0] == '#')
                continue;
            std::istringstream in(text);
            Line line;
            std::string word;
            in >> word;
            if (word == "kept") {
                line.kept = true;
                in >> word;
            }
            // The priority word goes through std::stod, so a line without a number here throws.
            line.priority = std::stod(word);
            in >> word;
            // "==" and "<=" are matched exactly; any other word becomes GreaterOrEqual.
            line.relation = word == "==" ? Relation::Equal
                : word == "<="           ? Relation::LessOrEqual
                                         : Relation::GreaterOrEqual;
            in >> line.constant;
            std::string name;
            double coefficient;
            // Pairs are read until extraction fails, so a trailing name with no coefficient is
            // dropped.
            while (in >> name >> coefficient) {
                // Only a new name gets the next index: names "a b a" give indices 0, 1, 0.
                auto [it, added] = index.try_emplace(name, s.names.size());
                if (added)
                    s.names.push_back(name);
                line.terms.emplace_back(it->second, coefficient);
            }
            s.lines.push_back(std::move(line));
        }
        s.height = index["cell.h"];
        s.loaded = !s.lines.empty();
        return s;
    }();
    return system;
}

// Turns stored indices into the built variables and the numeric priority into a solver strength.
Constraint makeConstraint(const Line& line, const std::vector<Variable>& variables)
{
    std::vector<Term> terms;
    terms.reserve(line.terms.size());
    for (const auto& [at, coefficient] : line.terms)
        terms.emplace_back(variables[at], coefficient);
    return Constraint(
        Expression(std::move(terms), line.constant), line.relation, strength::fromPriority(line.priority));
}

// kept collects the constraints flagged "kept", in file order, so their constants can be changed
// after solving.
struct Built {
    std::vector<Variable> variables;
    Solver solver;
    std::vector<Constraint> kept;
};

// Every variable is created before any constraint, since constraints refer to variables by index.
void build(const System& system, Built& built)
{
    built.variables.reserve(system.names.size());
    for (const std::string& name : system.names)
        built.variables.emplace_back(name);
    for (const Line& line : system.lines) {
        Constraint constraint = makeConstraint(line, built.variables);
        // A true result from addConstraint ends the process rather than timing a system that did
        // not take every constraint.
        if (built.solver.addConstraint(constraint))
            std::abort(); // the benchmark's system is satisfiable
        if (line.kept)
            built.kept.push_back(constraint);
    }
    // Values are read from the variables only after this writes the solution into them.
    built.solver.updateVariables();
}

// Each iteration builds a new Built, so the time covers creating variables, adding every
// constraint and solving.
void BM_answerRowColdBuildAndSolve(benchmark::State& state)
{
    const System& system = answerRow();
    if (!system.loaded) {
        state.SkipWithError("bench/layout_answer_row.txt not found; run from the repository root");
        return;
    }
    double height = 0;
    for (auto _ : state) {
        Built built;
        build(system, built);
        benchmark::DoNotOptimize(built.variables[system.height].value());
        height = built.variables[system.height].value();
    }
    state.counters["constraints"] = static_cast<double>(system.lines.size());
    state.counters["height"] = height;
}
BENCHMARK(BM_answerRowColdBuildAndSolve)->Unit(benchmark::kMicrosecond);

void BM_answerRowWarmResolveAfterGapChange(benchmark::State& state)
{
    const System& system = answerRow();
    if (!system.loaded) {
        state.SkipWithError("bench/layout_answer_row.txt not found; run from the repository root");
        return;
    }
    Built built;
    build(system, built);
    // The first kept line of the file stands for the picture's gap.
    const Constraint& gap = built.kept.front();
    // open starts true and flips before use, so iterations set 0, -10, 0, -10 and each one changes
    // the constant.
    bool open = true;
    for (auto _ : state) {
        open = !open;
        // The picture's gap: 10 points with a picture, 0 without.
        if (built.solver.setConstant(gap, open ? -10 : 0))
            std::abort();
        // Without this the variables keep their previous values and the height read below would
        // not reflect the change.
        built.solver.updateVariables();
        benchmark::DoNotOptimize(built.variables[system.height].value());
    }
    // After an odd number of iterations this is the height with constant 0; after an even number,
    // with -10.
    state.counters["height"] = built.variables[system.height].value();
}
BENCHMARK(BM_answerRowWarmResolveAfterGapChange);

} // namespace
