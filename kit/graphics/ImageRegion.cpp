#include "kit/graphics/ImageRegion.h"

#include "kit/graphics/JpegDecompressor.h"
#include "kit/graphics/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Where a rectangle of the picture as shown (upright) lies in its stored pixels, `stored` in size: the
// turns of Image::redrawnUpright, whole rectangles at a time.
Rect storedRect(ImageOrientation orientation, Size stored, const Rect& r)
{
    const double w = stored.width, h = stored.height;
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    auto edges = [](double left, double top, double right, double bottom) {
        return Rect{left, top, right - left, bottom - top};
    };
    switch (orientation) {
    case ImageOrientation::Up:
        break;
    case ImageOrientation::UpMirrored:
        return edges(w - x1, y0, w - x0, y1);
    case ImageOrientation::Down:
        return edges(w - x1, h - y1, w - x0, h - y0);
    case ImageOrientation::DownMirrored:
        return edges(x0, h - y1, x1, h - y0);
    case ImageOrientation::LeftMirrored:
        return edges(y0, x0, y1, x1);
    case ImageOrientation::Right:
        return edges(y0, h - x1, y1, h - x0);
    case ImageOrientation::RightMirrored:
        return edges(w - y1, h - x1, w - y0, h - x0);
    case ImageOrientation::Left:
        return edges(w - y1, x0, w - y0, x1);
    }
    return r;
}

// The turn that undoes it: a left turn undoes a right one; the others undo themselves.
ImageOrientation undoing(ImageOrientation orientation)
{
    if (orientation == ImageOrientation::Left)
        return ImageOrientation::Right;
    if (orientation == ImageOrientation::Right)
        return ImageOrientation::Left;
    return orientation;
}

struct Plan {
    tjscalingfactor scale{1, 1};
    int x = 0, y = 0, width = 0, height = 0; // the stored part, at that scale
    int targetWidth = 0, targetHeight = 0; // what it is brought down to
    Rect covered;
};

std::optional<Plan> planRegion(const Image::Header& header, const Rect& region, Size pixels)
{
    if (header.format == Image::Header::Format::none || header.width <= 0 || header.height <= 0)
        return std::nullopt;
    const bool sideways = isSideways(header.orientation);
    const Size upright{double(header.width), double(header.height)};
    const Size stored = sideways ? Size{upright.height, upright.width} : upright;
    const Rect clipped = region.intersection({{0, 0}, upright});
    if (clipped.isEmpty())
        return std::nullopt;
    const double left = std::floor(clipped.minX()), top = std::floor(clipped.minY());
    const Rect whole{left, top, std::ceil(clipped.maxX()) - left, std::ceil(clipped.maxY()) - top};
    const Rect part = storedRect(header.orientation, stored, whole);
    const double needWidth = std::max(1.0, sideways ? pixels.height : pixels.width);
    const double needHeight = std::max(1.0, sideways ? pixels.width : pixels.height);

    Plan plan;
    if (header.format == Image::Header::Format::jpeg)
        plan.scale = smallestScaleCovering(int(part.width()), int(part.height()), needWidth, needHeight)
                         .value_or(tjscalingfactor{1, 1});
    const double f = double(plan.scale.num) / plan.scale.denom;
    const int right = std::min(int(std::ceil(part.maxX() * f)), int(TJSCALED(int(stored.width), plan.scale)));
    const int bottom = std::min(int(std::ceil(part.maxY() * f)), int(TJSCALED(int(stored.height), plan.scale)));
    plan.x = int(std::floor(part.minX() * f));
    plan.y = int(std::floor(part.minY() * f));
    plan.width = right - plan.x;
    plan.height = bottom - plan.y;
    if (plan.width <= 0 || plan.height <= 0)
        return std::nullopt;
    // Brought down in its own shape until one side is what was asked.
    const double down = std::min(1.0, std::max(needWidth / plan.width, needHeight / plan.height));
    plan.targetWidth = std::clamp(int(std::ceil(plan.width * down)), 1, plan.width);
    plan.targetHeight = std::clamp(int(std::ceil(plan.height * down)), 1, plan.height);
    // A scaled pixel i shows the stored pixels from i / f to (i + 1) / f; the last one stops at the edge.
    const Rect storedCovered{plan.x / f, plan.y / f, std::min(right / f, stored.width) - plan.x / f,
        std::min(bottom / f, stored.height) - plan.y / f};
    plan.covered = storedRect(undoing(header.orientation), upright, storedCovered);
    return plan;
}

} // namespace

std::optional<ImageRegion> decodeRegion(
    std::span<const std::uint8_t> bytes, const Image::Header& header, const Rect& region, Size pixels)
{
    const std::optional<Plan> plan = planRegion(header, region, pixels);
    if (!plan)
        return std::nullopt;
    const bool broughtDown = plan->targetWidth < plan->width || plan->targetHeight < plan->height;
    if (header.format == Image::Header::Format::png) {
        std::optional<Image> part =
            decodePNGPart(bytes, plan->x, plan->y, plan->width, plan->height, plan->targetWidth, plan->targetHeight);
        if (!part)
            return std::nullopt;
        return ImageRegion{std::move(*part), plan->covered};
    }
    Image part(plan->width, plan->height, 1, header.orientation);
    if (!JpegDecompressor(bytes).decodePartInto(part.data(), plan->scale, plan->x, plan->y, plan->width, plan->height))
        return std::nullopt;
    if (broughtDown)
        part = part.resized({double(plan->targetWidth), double(plan->targetHeight)});
    return ImageRegion{std::move(part), plan->covered};
}

std::int64_t regionDecodeBytes(const Image::Header& header, const Rect& region, Size pixels)
{
    const std::optional<Plan> plan = planRegion(header, region, pixels);
    if (!plan)
        return 0;
    const std::int64_t answer = std::int64_t(plan->targetWidth) * plan->targetHeight * 4;
    if (header.format == Image::Header::Format::png) {
        // A row of the whole picture on the way; an interlaced one's part waits in its grid between passes.
        const InterlacedGrid grid = header.interlaced
            ? interlacedPartGrid(plan->x, plan->y, plan->width, plan->height, plan->targetWidth, plan->targetHeight)
            : InterlacedGrid{};
        return answer + header.width * 4 + std::int64_t(grid.width) * grid.height * 4;
    }
    const std::int64_t decoded = std::int64_t(plan->width) * plan->height * 4;
    const bool broughtDown = plan->targetWidth < plan->width || plan->targetHeight < plan->height;
    // The cropped row reaches a block (16 scaled pixels at most) further each way.
    return header.decoderBytes + decoded + (broughtDown ? answer : 0) + std::int64_t(plan->width + 32) * 4;
}

} // namespace kit
