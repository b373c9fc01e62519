#include "kit/graphics/Font.h"

#include "kit/foundation/Log.h"
#include "kit/graphics/PangoText.h"

#include <string>
#include <vector>

namespace kit {
namespace {

// The platform's faces the app names, and the installed face nearest each (fontconfig's own choice
// for Arial and Helvetica).
struct NamedFace {
    std::string_view name;
    std::string_view family;
    bool bold;
};
constexpr NamedFace kNamedFaces[] = {
    {"ArialMT", "DejaVu Sans", false},
    {"Helvetica-Bold", "DejaVu Sans", true},
};

struct Metrics {
    double ascent;
    double descent;
    double height;
};

// Pango loads the face's fonts and shapes a sample line for every request, and each measured row
// asks for its font's line height: computed once per font, kept per thread as the context is.
Metrics metricsOf(const Font& font)
{
    struct Known {
        double size;
        bool bold;
        std::string family;
        Metrics metrics;
    };
    thread_local std::vector<Known> known; // an app uses a few dozen fonts at most
    for (const Known& k : known)
        if (k.size == font.pointSize && k.bold == font.bold && k.family == font.family)
            return k.metrics;
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango::threadContext(), pango::fontDescription(font).get(), nullptr);
    Metrics m{
        double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
        double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE,
        double(pango_font_metrics_get_height(metrics)) / PANGO_SCALE,
    };
    pango_font_metrics_unref(metrics);
    known.push_back({font.pointSize, font.bold, std::string(font.family), m});
    return m;
}

} // namespace

Font Font::named(std::string_view name, double size)
{
    for (const NamedFace& face : kNamedFaces)
        if (face.name == name)
            return {size, face.bold, face.family};
    log::warn("no face for the font \"" + std::string(name) + "\": the system face stands in");
    return systemFont(size);
}

double Font::ascender() const
{
    return metricsOf(*this).ascent;
}
double Font::descender() const
{
    return -metricsOf(*this).descent;
}
double Font::lineHeight() const
{
    return metricsOf(*this).height;
}

} // namespace kit
