"""The kiwi peer of bench_layout_solver: the same answer-row system (layout_answer_row.txt) built
and solved through Debian's python3-kiwisolver, timed with timeit. Run with /usr/bin/python3.

kiwi's constraints are immutable, so the kept gap is an edit variable (strong) that the warm
step moves with suggestValue, the way a kiwi user changes a constant."""
import os
import timeit

import kiwisolver as kiwi

REQUIRED = 1001001000.0


def strength(priority):
    # The same mapping as kit::layout::strength::fromPriority.
    priority = min(max(priority, 1.0), 1000.0)
    if priority >= 1000:
        return REQUIRED
    if priority >= 750:
        return 1e6 * (1 + (priority - 750) / 250)
    if priority >= 250:
        return 1e3 * (1 + (priority - 250) / 500)
    return 1 + (priority - 1) / 249


def load():
    names, index, lines = [], {}, []
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout_answer_row.txt")
    with open(path, encoding="utf-8") as file:
        for text in file:
            words = text.split()
            if not words or words[0].startswith("#"):
                continue
            kept = words[0] == "kept"
            if kept:
                words = words[1:]
            terms = []
            for name, coefficient in zip(words[3::2], words[4::2]):
                if name not in index:
                    index[name] = len(names)
                    names.append(name)
                terms.append((index[name], float(coefficient)))
            lines.append((kept, float(words[0]), words[1], float(words[2]), terms))
    return names, lines, index["cell.h"]


NAMES, LINES, HEIGHT = load()


def build():
    variables = [kiwi.Variable(name) for name in NAMES]
    solver = kiwi.Solver()
    gap = None
    for kept, priority, relation, constant, terms in LINES:
        expression = 0.0
        for at, coefficient in terms:
            expression = expression + coefficient * variables[at]
        if kept:
            gap = kiwi.Variable("gap")
            solver.addEditVariable(gap, "strong")
            solver.suggestValue(gap, -constant)
            expression = expression - gap
        else:
            expression = expression + constant
        if relation == "==":
            constraint = expression == 0
        elif relation == "<=":
            constraint = expression <= 0
        else:
            constraint = expression >= 0
        solver.addConstraint(constraint | strength(priority))
    solver.updateVariables()
    return variables, solver, gap


def best_time(function):
    timer = timeit.Timer(function)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=5, number=number)) / number


def main():
    cold = best_time(build)
    variables, solver, gap = build()
    cold_height = variables[HEIGHT].value()
    state = {"open": True}

    def warm():
        state["open"] = not state["open"]
        solver.suggestValue(gap, 10.0 if state["open"] else 0.0)
        solver.updateVariables()

    resolve = best_time(warm)
    warm()
    print(f"kiwi_peer/answerRowColdBuildAndSolve  {cold * 1e6:10.1f} us  constraints={len(LINES)} height={cold_height:g}")
    print(f"kiwi_peer/answerRowWarmResolveAfterGapChange  {resolve * 1e6:10.2f} us  height={variables[HEIGHT].value():g}")


if __name__ == "__main__":
    main()
