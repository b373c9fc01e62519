/*
 * Checks TextSizeCache, a byte-budgeted store that maps a text, a style and a width to a measured
 * Size, and checks measureTextBox after the shared instance is cleared. One test changes each
 * input that can alter a laid-out size and expects a separate entry each time, while a colour
 * change must still find the old one. Another sets the budget to exactly two entries' bytes,
 * measured with a probe cache, to check least-recently-used eviction and the refusal of a text
 * larger than the budget. The last runs a sequence of measurements twice and compares each with a
 * fresh Pango layout.
 */
#include "kit/graphics/TextSizeCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace kit;

namespace {

// Long enough that an entry's bytes are mostly text; the one-character prefixes added later are
// all three UTF-8 bytes, so those texts cost the same.
const std::string cachedAnswer =
    "玉米叶子发黄可能是缺氮，也可能是根部受损。建议先看看新叶还是老叶发黄，老叶先黄多半缺氮。";

struct BoxRequest {
    AttributedString text;
    TextStyle style;
    double width;
};

// Built anew on each call, so each case changes its own copy while the base stays as it was
// inserted.
BoxRequest baseRequest()
{
    TextStyle style{Font::systemFont(15)};
    return {AttributedString(cachedAnswer), style, 200};
}

} // namespace

TEST(TextSizeCache, AnyChangeThatDecidesTheSizeIsAnotherEntry)
{
    struct Case {
        const char* name;
        std::function<void(BoxRequest&)> change;
    };
    const Case cases[] = {
        {"one character more", [](BoxRequest& r) { r.text = AttributedString(cachedAnswer + "好"); }},
        {"a run's font",
            [](BoxRequest& r) {
                // Only characters 0 and 1 get a 30-point font; the characters themselves are
                // unchanged, so the run attributes must be part of the key.
                r.text.setAttributes({0, 2}, {std::nullopt, Font::systemFont(30), {}});
            }},
        {"the font's size", [](BoxRequest& r) { r.style.font = Font::systemFont(16); }},
        {"bold", [](BoxRequest& r) { r.style.font.bold = true; }},
        {"the width", [](BoxRequest& r) { r.width = 201; }},
        {"no width limit", [](BoxRequest& r) { r.width = INFINITY; }},
        {"a line limit", [](BoxRequest& r) { r.style.numberOfLines = 2; }},
        {"the line-break mode", [](BoxRequest& r) { r.style.lineBreakMode = LineBreakMode::CharWrap; }},
        {"the alignment", [](BoxRequest& r) { r.style.alignment = TextAlignment::Justified; }},
    };
    for (const Case& c : cases) {
        // A fresh 64 KiB cache for each case, so entries left by earlier cases cannot answer.
        TextSizeCache cache(64 * 1024);
        const BoxRequest base = baseRequest();
        cache.insert(base.text, base.style, base.width, {100, 50});
        BoxRequest changed = baseRequest();
        c.change(changed);
        EXPECT_FALSE(cache.find(changed.text, changed.style, changed.width)) << c.name;
        cache.insert(changed.text, changed.style, changed.width, {120, 70});
        EXPECT_EQ(cache.find(changed.text, changed.style, changed.width), (Size{120, 70})) << c.name;
        // Inserting the changed request must not replace the base entry: both keys are kept side
        // by side.
        EXPECT_EQ(cache.find(base.text, base.style, base.width), (Size{100, 50})) << c.name;
    }
}

TEST(TextSizeCache, TheColourDecidesNoSize)
{
    TextSizeCache cache(64 * 1024);
    BoxRequest request = baseRequest();
    cache.insert(request.text, request.style, request.width, {100, 50});
    // Colour is the only style field changed, and the lookup still finds the old size, so colour
    // is not part of the key.
    request.style.color = {1, 0, 0, 1};
    EXPECT_EQ(cache.find(request.text, request.style, request.width), (Size{100, 50}));
}

TEST(TextSizeCache, LeastRecentlyUsedGoFirstWithinTheBudget)
{
    const TextStyle style{Font::systemFont(15)};
    const AttributedString a("甲" + cachedAnswer), b("乙" + cachedAnswer), c("丙" + cachedAnswer);
    // Room for exactly two texts of one length.
    TextSizeCache probe(64 * 1024);
    probe.insert(a, style, 200, {1, 1});
    // bytes() after one insert is the exact cost of one entry of this length and style, and a, b
    // and c each cost the same.
    const std::size_t oneEntry = probe.bytes();

    TextSizeCache cache(2 * oneEntry);
    cache.insert(a, style, 200, {1, 1});
    cache.insert(b, style, 200, {2, 2});
    EXPECT_TRUE(cache.find(a, style, 200)); // a is now the more recent
    // A third entry would pass the two-entry budget, so the least recently used one, b, is
    // dropped.
    cache.insert(c, style, 200, {3, 3});
    EXPECT_FALSE(cache.find(b, style, 200));
    EXPECT_EQ(cache.find(a, style, 200), (Size{1, 1}));
    EXPECT_EQ(cache.find(c, style, 200), (Size{3, 3}));
    EXPECT_EQ(cache.bytes(), 2 * oneEntry);

    // A text bigger than the whole budget is not kept and pushes nothing out.
    const AttributedString huge(std::string(2 * oneEntry, 'x'));
    // 2 * oneEntry characters alone exceed the whole budget, so insert refuses the entry rather
    // than evicting a and c to make room.
    cache.insert(huge, style, 200, {9, 9});
    EXPECT_FALSE(cache.find(huge, style, 200));
    EXPECT_TRUE(cache.find(a, style, 200));
    EXPECT_TRUE(cache.find(c, style, 200));

    cache.clear();
    EXPECT_FALSE(cache.find(a, style, 200));
    // clear empties both the entries and the byte count.
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(TextSizeCache, MeasuredBoxesAlwaysMatchAFreshLayout)
{
    // Measured one after another, as one template row is filled with many answers: each must be
    // the size of its own text box, never one kept for the one before.
    const TextStyle plain{Font::systemFont(15)};
    TextStyle larger = plain;
    larger.font = Font::systemFont(20);
    TextStyle twoLines = plain;
    twoLines.numberOfLines = 2;
    AttributedString mixed(cachedAnswer);
    mixed.setAttributes({0, 4}, {std::nullopt, Font::systemFont(28), {}});
    const BoxRequest sequence[] = {
        {AttributedString(cachedAnswer), plain, 100},
        {AttributedString(cachedAnswer), plain, 300},
        {AttributedString(cachedAnswer), plain, 100},
        {AttributedString(cachedAnswer + cachedAnswer), plain, 100},
        {AttributedString(cachedAnswer), larger, 100},
        {AttributedString(cachedAnswer), twoLines, 100},
        {mixed, plain, 100},
        {AttributedString(cachedAnswer), plain, INFINITY},
        {AttributedString(cachedAnswer), plain, 100},
    };
    // Starting from an empty shared cache means that anything the second pass finds was stored
    // during the first pass, so both passes are checked against the layout.
    TextSizeCache::shared().clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size(sequence); ++i) {
            const BoxRequest& r = sequence[i];
            // The layout's shown size with no height limit is the reference. Steps 2 and 8 repeat
            // step 0 after other requests, so a size kept from the request just before would show
            // up there.
            const Size fresh = pango::layoutTextBox(r.text, r.style, r.width, INFINITY).shown;
            EXPECT_EQ(measureTextBox(r.text, r.style, r.width), fresh) << "pass " << pass << ", step " << i;
        }
    }
}
