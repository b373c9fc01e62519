/*
 * Checks that platform face names such as ArialMT and Helvetica-Bold become the installed DejaVu
 * Sans, keeping boldness and point size, and that they measure differently from the system face.
 * An unknown name must give exactly the system font.
 */
#include "kit/graphics/Font.h"

#include "kit/graphics/TextMeasure.h"

#include <gtest/gtest.h>

// The platform's face names become the nearest installed face, and text is drawn with it.
TEST(Font, NamedFacesAreTheNearestInstalledFaceNotTheSystemOne)
{
    const struct {
        const char* name;
        bool bold;
    } cases[] = {{"ArialMT", false}, {"Helvetica-Bold", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::Font named = kit::Font::named(c.name, 18);
        EXPECT_EQ(named.family, "DejaVu Sans");
        EXPECT_EQ(named.bold, c.bold);
        EXPECT_EQ(named.pointSize, 18);
        const kit::Font system{18, c.bold};
        EXPECT_NE(kit::measureText("AB12cd", named, 1000).width, kit::measureText("AB12cd", system, 1000).width)
            << "measured with its own face";
    }
}

TEST(Font, AnUnknownNameIsTheSystemFace)
{
    EXPECT_EQ(kit::Font::named("Papyrus", 12), kit::Font::systemFont(12));
}
