#pragma once
// UTF-8 text with attribute runs. Positions and ranges count UTF-16 code units, as the app does;
// ranges past the end are cut to the text.
#include "kit/graphics/Color.h"
#include "kit/graphics/Font.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Range {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextAttributes {
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
    std::optional<LineBreakMode> lineBreakMode;
    bool operator==(const TextAttributes&) const = default;
};

class AttributedString {
public:
    struct Run {
        Range range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, const TextAttributes& attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }

    void setAttributes(Range range, const TextAttributes& attributes);
    void addColor(Range range, Color color);
    // Attributes of the character at a UTF-16 index; empty past the end.
    TextAttributes attributesAt(std::size_t index) const;
    std::optional<Color> colorAt(std::size_t index) const { return attributesAt(index).foregroundColor; }
    std::optional<Font> fontAt(std::size_t index) const { return attributesAt(index).font; }

    // New characters take the attributes of the first replaced character, or when nothing is
    // replaced, of the character before (else after) the insertion point. A range edge inside a
    // surrogate pair moves to the start of that character.
    void replaceCharacters(Range range, std::string_view text);

    // Runs in order, covering the whole text; neighbours always differ.
    const std::vector<Run>& runs() const { return runs_; }

    bool operator==(const AttributedString&) const = default;

private:
    Range clamp(Range range) const;
    // Changes the attributes of every run within the range, split at its ends.
    void changeAttributes(Range range, const std::function<void(TextAttributes&)>& change);
    std::size_t splitAt(std::size_t position);
    void normalize();

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

} // namespace kit
