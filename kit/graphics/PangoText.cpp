#include "kit/graphics/PangoText.h"

#include "kit/graphics/Utf16.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kit::pango {
namespace {

// One font map, context and reusable layout per thread, released when the thread ends.
struct ThreadText {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoLayout* layout = nullptr;

    ThreadText()
    {
        // Pango measures a font's metrics in a context of its own, made by the map at the map's
        // resolution: at 96 dpi that asks fontconfig for a second pattern of every font (a
        // substitution, a match and a sort of the whole font list) and loads a second font.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
        configureContext(context);
        layout = pango_layout_new(context);
    }
    ~ThreadText()
    {
        g_object_unref(layout);
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    ThreadText(const ThreadText&) = delete;
    ThreadText& operator=(const ThreadText&) = delete;
};

ThreadText& threadText()
{
    thread_local ThreadText text;
    return text;
}

guint16 channel(double component)
{
    return static_cast<guint16>(std::lround(std::clamp(component, 0.0, 1.0) * 65535));
}

void insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end)
{
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// A phone breaks a word too long for its line between two letters and adds nothing there; Pango
// would draw a hyphen at the break.
void insertNoHyphens(PangoAttrList* list)
{
    pango_attr_list_insert(list, pango_attr_insert_hyphens_new(FALSE));
}

// The attributes of a text without runs of its own, one list per thread as the layouts are.
PangoAttrList* plainAttributes()
{
    struct List {
        PangoAttrList* list = pango_attr_list_new();
        List() { insertNoHyphens(list); }
        ~List() { pango_attr_list_unref(list); }
        List(const List&) = delete;
        List& operator=(const List&) = delete;
    };
    thread_local List plain;
    return plain.list;
}

} // namespace

FontDescription fontDescription(const Font& font)
{
    FontDescription description(pango_font_description_new());
    pango_font_description_set_family(description.get(), std::string(font.family).c_str());
    pango_font_description_set_weight(description.get(), font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description.get(), std::max(font.pointSize, 0.0) * PANGO_SCALE);
    return description;
}

void configureContext(PangoContext* context)
{
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoContext* threadContext()
{
    return threadText().context;
}
PangoLayout* threadLayout()
{
    return threadText().layout;
}

void setText(PangoLayout* layout, std::string_view text, const Font& font)
{
    pango_layout_set_text(layout, text.empty() ? "" : text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, plainAttributes());
    pango_layout_set_font_description(layout, fontDescription(font).get());
}

void setText(PangoLayout* layout, const AttributedString& text, const Font& fallback)
{
    const std::string& utf8 = text.string();
    PangoAttrList* list = pango_attr_list_new();
    insertNoHyphens(list);
    for (const auto& run : text.runs()) {
        std::size_t start = utf16::toUtf8Offset(utf8, run.range.location);
        std::size_t end = utf16::toUtf8Offset(utf8, run.range.end());
        if (start == end)
            continue;
        if (const auto& color = run.attributes.foregroundColor) {
            insert(list, pango_attr_foreground_new(channel(color->red), channel(color->green), channel(color->blue)),
                start, end);
            // Pango reads an alpha of 0 as "unset", so the faintest it takes is 1.
            if (color->alpha < 1)
                insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(channel(color->alpha), 1)), start, end);
        }
        if (const auto& font = run.attributes.font)
            insert(list, pango_attr_font_desc_new(fontDescription(*font).get()), start, end);
    }
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_font_description(layout, fontDescription(fallback).get());
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

} // namespace kit::pango
