// The text warm-up loads fonts and glyphs on a background thread for the main thread (see
// kit/graphics/TextWarmUp.h): that holds only while both threads' contexts ask cairo for the same font.
#include "kit/graphics/PangoText.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <thread>

namespace {

// Cairo's font, with its glyph cache, for the system font at a size on the calling thread; the
// caller releases it.
cairo_scaled_font_t* scaledFont(const kit::Font& font)
{
    PangoContext* context = kit::pango::threadContext();
    PangoFont* loaded = pango_context_load_font(context, kit::pango::fontDescription(font).get());
    cairo_scaled_font_t* scaled =
        cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded)));
    g_object_unref(loaded);
    return scaled;
}

} // namespace

TEST(TextWarmUp, AFontAnotherThreadLoadedIsTheMainThreadsOwn)
{
    for (const kit::Font& font : {kit::Font::systemFont(15), kit::Font{17, true}}) {
        SCOPED_TRACE(font.pointSize);
        cairo_scaled_font_t* elsewhere = nullptr;
        std::thread([&] { elsewhere = scaledFont(font); }).join();
        cairo_scaled_font_t* here = scaledFont(font);
        EXPECT_EQ(here, elsewhere);
        cairo_scaled_font_destroy(here);
        cairo_scaled_font_destroy(elsewhere);
    }
}
