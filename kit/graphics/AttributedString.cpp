/*
 * Keeps UTF-8 text with a list of attribute runs measured in UTF-16 code units. Each edit clamps
 * its range to the text, splits runs at the range's ends, and then changes, or erases and
 * replaces, the runs in between. normalize() then drops empty runs, merges equal neighbours and
 * renumbers locations from zero, so the runs stay contiguous and cover the whole text.
 */
#include "kit/graphics/AttributedString.h"

#include "kit/graphics/Utf16.h"

#include <algorithm>

namespace kit {

AttributedString::AttributedString(std::string text, const TextAttributes& attributes)
    : text_(std::move(text)), length_(utf16::length(text_))
{
    // An empty text has no runs at all.
    if (length_ > 0)
        runs_.push_back({{0, length_}, attributes});
}

Range AttributedString::clamp(Range range) const
{
    // With length 5, the range {3, 10} becomes {3, 2} and the range {9, 1} becomes {5, 0}.
    std::size_t location = std::min(range.location, length_);
    return {location, std::min(range.length, length_ - location)};
}

// Makes a run start at position and answers its index (runs_.size() at the end of the text).
std::size_t AttributedString::splitAt(std::size_t position)
{
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (run.range.location == position)
            return i;
        // With runs [0,4) and [4,10), splitAt(6) leaves [4,6) and [6,10) and answers the index of
        // [6,10).
        if (position < run.range.end()) {
            Run tail{{position, run.range.end() - position}, run.attributes};
            run.range.length = position - run.range.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return i + 1;
        }
    }
    // A position at or past the end of the last run, and any position when there are no runs,
    // answers runs_.size().
    return runs_.size();
}

// Drops empty runs, joins equal neighbours and renumbers the locations.
void AttributedString::normalize()
{
    std::vector<Run> joined;
    // Locations come from a running total, so a run inserted with a stale location is corrected
    // here.
    std::size_t location = 0;
    for (Run& run : runs_) {
        if (run.range.length == 0)
            continue;
        if (!joined.empty() && joined.back().attributes == run.attributes) {
            joined.back().range.length += run.range.length;
        } else {
            joined.push_back({{location, run.range.length}, std::move(run.attributes)});
        }
        location += run.range.length;
    }
    runs_ = std::move(joined);
}

void AttributedString::changeAttributes(Range range, const std::function<void(TextAttributes&)>& change)
{
    range = clamp(range);
    if (range.length == 0)
        return;
    // The start is split first; splitting at the end only inserts runs after first, so first stays
    // a valid index.
    std::size_t first = splitAt(range.location);
    std::size_t last = splitAt(range.end());
    for (std::size_t i = first; i < last; ++i)
        change(runs_[i].attributes);
    normalize();
}

void AttributedString::setAttributes(Range range, const TextAttributes& attributes)
{
    changeAttributes(range, [&](TextAttributes& run) { run = attributes; });
}

void AttributedString::addColor(Range range, Color color)
{
    changeAttributes(range, [&](TextAttributes& run) { run.foregroundColor = color; });
}

TextAttributes AttributedString::attributesAt(std::size_t index) const
{
    for (const Run& run : runs_)
        if (index >= run.range.location && index < run.range.end())
            return run.attributes;
    return {};
}

void AttributedString::replaceCharacters(Range range, std::string_view text)
{
    range = clamp(range);
    // Both byte offsets are measured in the text before the edit, and converting them back gives
    // each edge's position at a character start.
    std::size_t startByte = utf16::toUtf8Offset(text_, range.location);
    std::size_t endByte = utf16::toUtf8Offset(text_, range.end());
    range.location = utf16::fromUtf8Offset(text_, startByte);
    range.length = utf16::fromUtf8Offset(text_, endByte) - range.location;

    TextAttributes inherited;
    if (range.length > 0)
        inherited = attributesAt(range.location);
    else if (range.location > 0)
        inherited = attributesAt(range.location - 1);
    else
        inherited = attributesAt(0);

    // A zero-length range makes first equal last, so nothing is erased and the new run is only
    // inserted.
    std::size_t first = splitAt(range.location);
    std::size_t last = splitAt(range.end());
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    std::size_t added = utf16::length(text);
    // Replacing with an empty text inserts a run of length 0, which normalize() then drops.
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), Run{{range.location, added}, inherited});

    // The text changes only after the offsets above were taken from its old contents.
    text_.replace(startByte, endByte - startByte, text);
    // With length 10, replacing {2, 3} with "xy" gives 10 - 3 + 2 = 9.
    length_ = length_ - range.length + added;
    normalize();
}

} // namespace kit
