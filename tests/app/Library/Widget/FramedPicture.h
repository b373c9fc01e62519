#pragma once
// A square picture with a red centre inside a blue frame a fifth of its side wide, to see whether a
// round avatar shows all of it or only a zoomed-in middle.
#include "kit/graphics/Image.h"
#include "kit/ui/Rendering.h"

#include <gtest/gtest.h>

#include <string>

inline std::string framedPicturePNG(int side)
{
    kit::Image picture(side, side, 1);
    const int band = side / 5;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool frame = x < band || y < band || x >= side - band || y >= side - band;
            picture.setPixel(x, y, frame ? kit::Pixel{0, 0, 255, 255} : kit::Pixel{255, 0, 0, 255});
        }
    const auto png = picture.encodePNG();
    return std::string(png.begin(), png.end());
}

// The view's snapshot shows the frame just inside the inscribed circle on all four sides and the
// red centre.
inline void expectWholePicture(kit::View& view)
{
    const kit::Image shot = kit::snapshot(view);
    const double s = shot.scale(), side = view.bounds().width(), mid = side / 2, near = mid - side / 10;
    auto at = [&](double x, double y) { return shot.pixel(int(x * s), int(y * s)); };
    const kit::Pixel blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(at(mid, mid), red);
    EXPECT_EQ(at(mid - near, mid), blue);
    EXPECT_EQ(at(mid + near, mid), blue);
    EXPECT_EQ(at(mid, mid - near), blue);
    EXPECT_EQ(at(mid, mid + near), blue);
}
