#pragma once
// How many pixels a picture from outside is decoded with on this phone.
#include <cstdint>

namespace kit {

// Where a picture is shown: fitted whole in the viewer, or in a tile (a grid's picture, a thumbnail,
// an avatar) of at most largestTilePoints a side.
enum class PictureFit { Screen, Tile };

// What the screen shows of a picture at most: the picture fitted within the screen at its scale, as
// the picture viewer shows it, and never below a megapixel, so that a photo as phones send it (960
// pixels along) keeps every pixel on the smallest screen. A square picture on a tall screen is held
// at the screen's width squared, not at the screen's area: the viewer could never show the rest.
// A square tile (a grid's picture, a thumbnail, an avatar) fills itself with the picture's shorter
// side, whatever its length: that side keeps a third of the screen's width, more than any tile is
// wide, within the screen's pixels.
class PictureBudget {
public:
    static constexpr std::int64_t floor = 1 << 20;
    // The largest tile the app shows a picture in: a question's four pictures.
    static constexpr double largestTilePoints = 100;

    // The main screen's. Main loop only.
    static PictureBudget ofScreen();

    // The screen's size in pixels, and its pixels to a point.
    PictureBudget(std::int64_t screenPixelWidth, std::int64_t screenPixelHeight, double scale);

    // For a picture of that many pixels along and down, wherever it is shown; the floor when either is
    // unknown (0). A tile's holds only what the largest tile shows (aspect-fill), without the floor.
    std::int64_t pixelsFor(std::int64_t width, std::int64_t height, PictureFit fit = PictureFit::Screen) const;

private:
    std::int64_t screenWidth_, screenHeight_;
    double tileSide_; // in pixels
};

} // namespace kit
