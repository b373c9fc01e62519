#pragma once
// Sizes of text boxes already laid out, so that a text shaped once at a width is not shaped again
// when a list measures its rows anew. Keyed by everything that decides a box's size (the text with
// its runs, the style but its colour, the width); the least recently used go first once the texts
// kept pass a byte budget. Safe from any thread.
#include "kit/graphics/TextBox.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace kit {

class TextSizeCache {
public:
    explicit TextSizeCache(std::size_t byteBudget);

    // The one measureTextBox uses.
    static TextSizeCache& shared();

    std::optional<Size> find(const AttributedString& text, const TextStyle& style, double width);
    void insert(const AttributedString& text, const TextStyle& style, double width, Size size);
    void clear();
    std::size_t bytes() const;

private:
    struct Key {
        AttributedString text;
        Font font;
        TextAlignment alignment;
        int numberOfLines;
        LineBreakMode lineBreakMode;
        double width;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key* key) const;
    };
    struct KeyEqual {
        bool operator()(const Key* a, const Key* b) const { return *a == *b; }
    };
    struct Entry {
        Key key;
        Size size;
        std::size_t bytes;
    };

    static Key keyOf(const AttributedString& text, const TextStyle& style, double width);

    const std::size_t budget_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_; // most recently used first
    std::unordered_map<const Key*, std::list<Entry>::iterator, KeyHash, KeyEqual> index_;
    std::size_t bytes_ = 0;
};

} // namespace kit
