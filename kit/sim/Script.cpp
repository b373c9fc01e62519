/*
 * Turns a script's text into steps, one line at a time. Each line is trimmed and skipped when it
 * is blank or starts with "#". Its first word is looked up in the command table, whose entry says
 * how to read the rest: as a text, as waitfor's text with optional seconds, as coordinates, or as
 * a fixed count of plain numbers. Reading stops at the first line that cannot be read.
 */
#include "kit/sim/Script.h"

#include <charconv>
#include <cmath>

namespace kit::sim {
namespace {

// Drops spaces, tabs and carriage returns at both ends, so CRLF files read the same: "  tap OK \r"
// becomes "tap OK", and an all-blank line becomes empty.
std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Whitespace-separated numbers, exactly `count` of them.
bool parseNumbers(std::string_view rest, std::size_t count, std::vector<double>& out)
{
    while (!(rest = trim(rest)).empty()) {
        const auto end = rest.find_first_of(" \t");
        const std::string_view word = rest.substr(0, end);
        double value = 0;
        // The whole word must convert to a finite value. "3x" stops early, and "inf" or "nan"
        // convert but fail isfinite, so either one refuses the line.
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value))
            return false;
        out.push_back(value);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    // Counts what was appended, so callers pass an empty vector. With a count of 0, any word at
    // all makes the line unreadable, as with "back 1".
    return out.size() == count;
}

// Points on the screen, exactly `count` coordinates: a number, or "c", "c+N", "c-N", counted from the
// screen's centre (a button centred on every phone).
bool parseCoordinates(std::string_view rest, std::size_t count, Step& step)
{
    std::string numbers;
    while (!(rest = trim(rest)).empty()) {
        const auto end = rest.find_first_of(" \t");
        std::string_view word = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // Example: "c-20 -44" gives fromCentre {true, false} and numbers -20, -44. A bare "c"
        // stands for 0 and "c+5" loses its plus, while "c+", "c5" and "c+-5" are refused.
        const bool centred = word.front() == 'c';
        if (centred) {
            word.remove_prefix(1);
            if (word.empty())
                word = "0";
            else if (word.front() == '+' && word.size() > 1 && word[1] != '-')
                word.remove_prefix(1);
            else if (word.front() != '-')
                return false;
        }
        step.fromCentre.push_back(centred);
        numbers.append(word).push_back(' ');
    }
    return parseNumbers(numbers, count, step.numbers);
}

constexpr double defaultWaitForSeconds = 5;

// "waitfor <text> [<seconds>]": a last word that reads as a number is the longest wait.
bool parseWaitFor(std::string_view rest, Step& step)
{
    // Example: "waitfor Sign in 10" gives the text "Sign in" and 10 seconds. "waitfor Sign in"
    // keeps it all as text with the 5-second default, and "waitfor 42" reads 42 as the text
    // because no earlier word exists.
    const auto space = rest.find_last_of(" \t");
    std::vector<double> seconds;
    if (space != std::string_view::npos && parseNumbers(rest.substr(space), 1, seconds)) {
        step.text = std::string(trim(rest.substr(0, space)));
        step.numbers = seconds;
    } else {
        step.text = std::string(rest);
        step.numbers = {defaultWaitForSeconds};
    }
    // Only the text chooses the idle kind, so "waitfor idle 3" keeps the 3 seconds as its longest
    // wait.
    if (step.text == "idle")
        step.kind = StepKind::WaitForIdle;
    return !step.text.empty() && step.numbers[0] >= 0;
}

struct Command {
    std::string_view name;
    StepKind kind;
    int numbers; // -1: takes a text, which must not be empty; -2: a text and perhaps seconds
    bool points = false; // the numbers are coordinates on the screen
};

constexpr Command commands[] = {
    {"tap", StepKind::Tap, -1},
    {"tapat", StepKind::TapAt, 2, true},
    {"press", StepKind::Press, -1},
    {"type", StepKind::Type, -1},
    {"wait", StepKind::Wait, 1},
    {"sleep", StepKind::Sleep, 1},
    {"waitfor", StepKind::WaitFor, -2},
    {"swipe", StepKind::Swipe, 4, true},
    {"screenshot", StepKind::Screenshot, -1},
    {"back", StepKind::Back, 0},
    {"open", StepKind::Open, -1},
    {"return", StepKind::Return, 0},
};

} // namespace

Script parseScript(std::string_view text)
{
    Script script;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blanks and comments are skipped, so messages give the line's place in the
        // file.
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        line = trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        const auto space = line.find_first_of(" \t");
        const std::string_view name = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
        const Command* command = nullptr;
        for (const auto& c : commands)
            if (c.name == name)
                command = &c;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!command) {
            script.error = where + "unknown step \"" + std::string(name) + "\"";
            return script;
        }
        // fromCentre is filled only by coordinate steps. source keeps the trimmed line for failure
        // messages when the step is played.
        Step step{command->kind, {}, {}, lineNumber, std::string(line)};
        // The -1 branch assigns the text and tests it in one expression, so a bare "tap" is
        // refused.
        const bool understood = command->numbers == -2 ? parseWaitFor(rest, step)
            : command->numbers == -1                   ? !(step.text = std::string(rest)).empty()
            : command->points                          ? parseCoordinates(rest, std::size_t(command->numbers), step)
                              : parseNumbers(rest, std::size_t(command->numbers), step.numbers);
        // Wait and sleep accept any one finite number while reading, so their sign is checked
        // here.
        if (!understood || ((step.kind == StepKind::Wait || step.kind == StepKind::Sleep) && step.numbers[0] < 0)) {
            // Steps pushed before the bad line stay in the returned script alongside the error.
            script.error = where + "cannot read \"" + std::string(line) + "\"";
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

} // namespace kit::sim
