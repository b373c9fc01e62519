#include "kit/graphics/Font.h"

#include "kit/graphics/PangoText.h"

namespace kit {
namespace {

struct Metrics {
    double ascent;
    double descent;
    double height;
};

Metrics metricsOf(const Font& font)
{
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango::threadContext(), pango::fontDescription(font).get(), nullptr);
    Metrics m{
        double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
        double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE,
        double(pango_font_metrics_get_height(metrics)) / PANGO_SCALE,
    };
    pango_font_metrics_unref(metrics);
    return m;
}

} // namespace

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
