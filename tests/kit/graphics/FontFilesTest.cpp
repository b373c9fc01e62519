// Font files are read through a stream, not mapped whole (see kit/graphics/FontFiles.cpp).
#include "kit/graphics/Canvas.h"
#include "kit/graphics/PangoText.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Chinese text, so the face Pango picks for it is a CJK fallback rather than a Latin face. The
// descriptor test below requires that face's file to be a collection holding more than one face.
const char* const kChinese = "春耕备耕专家直播，十位农技专家在线答疑";

// The face Pango picked for the first character of `text` in the system font, as cairo holds it.
struct CairoFace {
    // Lays the text out on the thread's layout and takes the font of the first run of the first
    // line.
    explicit CairoFace(const char* text)
    {
        PangoLayout* layout = kit::pango::threadLayout();
        kit::pango::setText(layout, text, kit::Font::systemFont(17));
        auto* run = static_cast<PangoGlyphItem*>(pango_layout_get_line_readonly(layout, 0)->runs->data);
        // Takes a reference on the font so that the scaled font it owns, and the face locked from
        // it, stay alive for as long as this object exists.
        font = PANGO_FC_FONT(g_object_ref(run->item->analysis.font));
        scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        // The face stays locked until the destructor, and every FreeType call made through it must
        // fall between the lock and the unlock.
        face = cairo_ft_scaled_font_lock_face(scaled);
    }
    ~CairoFace()
    {
        // Unlocks before dropping the font reference, because the scaled font belongs to the font.
        cairo_ft_scaled_font_unlock_face(scaled);
        g_object_unref(font);
    }
    // Copying is deleted so that the face is unlocked and the font released exactly once.
    CairoFace(const CairoFace&) = delete;
    CairoFace& operator=(const CairoFace&) = delete;

    // The path fontconfig matched for the font, or an empty string when the pattern carries no
    // file.
    std::string file() const
    {
        FcChar8* path = nullptr;
        FcPatternGetString(pango_fc_font_get_pattern(font), FC_FILE, 0, &path);
        return path ? reinterpret_cast<const char*>(path) : "";
    }

    PangoFcFont* font;
    cairo_scaled_font_t* scaled;
    FT_Face face;
};

// Counts the open descriptors by listing /proc/self/fd. The iterator's own descriptor is counted
// on every call, so it cancels out when two counts are compared.
std::size_t openDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Draws the text in the 15-point system font into a 120 x 80 canvas at scale 2 and returns its
// RGBA bytes, so whole renderings can be compared.
kit::PixelBytes drawn(const char* text)
{
    kit::TextStyle style;
    style.font = kit::Font::systemFont(15);
    kit::Canvas canvas({120, 80}, 2);
    canvas.drawText(text, {0, 0, 120, 80}, style);
    return canvas.image().rgba();
}

} // namespace

TEST(FontFiles, FacesCairoDrawsWithAreReadThroughAStreamNotAMapping)
{
    CairoFace chinese(kChinese);
    ASSERT_NE(chinese.face, nullptr);
    // FreeType's streams without a read function are memory: the mapped file.
    EXPECT_NE(chinese.face->stream->read, nullptr) << chinese.file() << " is mapped";
    // Its glyphs still load, from anywhere in the file.
    for (FT_UInt glyph : {FT_UInt(1), FT_UInt(chinese.face->num_glyphs / 2), FT_UInt(chinese.face->num_glyphs - 1)})
        EXPECT_EQ(FT_Load_Glyph(chinese.face, glyph, FT_LOAD_NO_SCALE), FT_Err_Ok) << glyph;
}

TEST(FontFiles, AFacesStreamReadsTheFilesOwnBytesAnywhereInIt)
{
    CairoFace chinese(kChinese);
    ASSERT_NE(chinese.face, nullptr);
    ASSERT_NE(chinese.face->stream->read, nullptr) << "mapped";
    // Reads the whole file separately, to compare with what the stream returns.
    std::vector<char> bytes(std::filesystem::file_size(chinese.file()));
    std::ifstream(chinese.file(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const unsigned long size = bytes.size();
    // The stream must span the entire file, not a part of it.
    ASSERT_EQ(chinese.face->stream->size, size);

    // Repeated, neighbouring and overlapping offsets check that reading bytes again, or bytes next
    // to the last read, still returns the file's own bytes.
    const struct {
        const char* name;
        unsigned long offset;
        unsigned long count;
    } cases[] = {
        {"the first bytes", 0, 4},
        {"a few in the middle", size / 2, 3},
        {"their neighbours", size / 2 + 3, 3},
        {"the same again", size / 2, 3},
        {"across the middle", size / 2 - 700, 1000},
        {"a long run", size / 3, 50000},
        {"the last bytes", size - 2, 2},
        {"past the end", size - 2, 4},
        {"the same bytes once more", size / 2 - 700, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> read(c.count);
        // Calls the stream's read function directly, with an absolute offset.
        const unsigned long n = chinese.face->stream->read(
            chinese.face->stream, c.offset, reinterpret_cast<unsigned char*>(read.data()), c.count);
        // Reads are clipped at the file's end: "past the end" asks for 4 bytes at size - 2 and
        // expects min(4, 2) = 2.
        const unsigned long expected = std::min(c.count, size - c.offset);
        ASSERT_EQ(n, expected);
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + n, bytes.begin() + c.offset));
    }
}

TEST(FontFiles, OpeningAFaceGivesFreeTypesAnswerAndKeepsNoDescriptor)
{
    // Only the path is kept, because the temporary face is unlocked and released at the end of
    // this statement.
    const std::string collection = CairoFace(kChinese).file();
    ASSERT_FALSE(collection.empty());
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), FT_Err_Ok);
    FT_Face probe;
    // A face index of -1 asks FreeType only to open the file and report num_faces.
    ASSERT_EQ(FT_New_Face(library, collection.c_str(), -1, &probe), FT_Err_Ok);
    const FT_Long faces = probe->num_faces;
    FT_Done_Face(probe);
    ASSERT_GT(faces, 1) << collection << " is a collection";

    const std::filesystem::path notAFont = std::filesystem::path(std::getenv("TILLORA_HOME")) / "not-a-font.ttf";
    // A text file with a .ttf name, so FreeType has to reject it by its content.
    std::ofstream(notAFont) << "farmers ask, experts answer\n";

    const struct {
        const char* name;
        std::string file;
        FT_Long index;
        FT_Error error;
    } cases[] = {
        {"the first face", collection, 0, FT_Err_Ok},
        {"the last face", collection, faces - 1, FT_Err_Ok},
        {"an index past the collection's count", collection, faces, FT_Err_Invalid_Argument},
        {"a missing file", collection + ".missing", 0, FT_Err_Cannot_Open_Resource},
        {"a file that is no font", notAFont, 0, FT_Err_Unknown_File_Format},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Descriptors are counted around each open, so a leftover open file shows up after a
        // failed open as well as after a successful one.
        const std::size_t before = openDescriptors();
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(library, c.file.c_str(), c.index, &face), c.error);
        // A face is returned exactly when the call succeeds.
        EXPECT_EQ(face != nullptr, c.error == FT_Err_Ok);
        if (face) {
            EXPECT_EQ(face->face_index, c.index);
            EXPECT_GT(face->num_glyphs, 0);
            FT_Done_Face(face);
        }
        EXPECT_EQ(openDescriptors(), before);
    }
    FT_Done_FreeType(library);
}

TEST(FontFiles, TextDrawnOnTwoThreadsAtOnceMatchesTextDrawnAlone)
{
    const char* texts[] = {"春耕备耕专家直播，十位农技专家在线答疑", "旱稻叶片上出现褐色梭形病斑，分蘖期连续下雨"};
    kit::PixelBytes together[2];
    {
        // Both jthreads are joined at the end of the enclosing block, so both drawings are
        // finished before their results are read.
        std::jthread first([&] { together[0] = drawn(texts[0]); });
        std::jthread second([&] { together[1] = drawn(texts[1]); });
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_FALSE(together[i].empty());
        // The reference drawing runs on this thread alone, after both threads have finished.
        EXPECT_EQ(together[i], drawn(texts[i]));
    }
    // Guards against both threads having produced the same text.
    EXPECT_NE(together[0], together[1]) << "both drew their own text";
}
