#include "app/resources/DDImages.h"

#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"

#include <functional>
#include <map>
#include <string>

namespace DDImages {
namespace {

// The bar's way back: a white chevron pointing left, 12 x 21 points.
kit::Image backward()
{
    kit::Canvas canvas({12, 21}, kit::Screen::main().scale());
    kit::Path chevron;
    chevron.moveTo({10, 2});
    chevron.lineTo({2, 10.5});
    chevron.lineTo({10, 19});
    chevron.lineWidth = 2.5;
    canvas.stroke(chevron, kit::Color{1, 1, 1, 1});
    return canvas.image();
}

// The pull-to-refresh indicator's picture: an open ring with an arrow head, 24 x 24 points, grey.
kit::Image refreshArrow()
{
    const kit::Color grey{0.5, 0.5, 0.5, 1};
    kit::Canvas canvas({24, 24}, kit::Screen::main().scale());
    kit::Path ring;
    ring.addArc({12, 12}, 9, -1.2, 4.3, false);
    ring.lineWidth = 2;
    canvas.stroke(ring, grey);
    kit::Path head;
    head.moveTo({15, 1.5});
    head.lineTo({19.5, 4.5});
    head.lineTo({14.5, 7.5});
    head.close();
    canvas.fill(head, grey);
    return canvas.image();
}

// The sign-in landing's close button: a dark cross, 20 x 20 points.
kit::Image loginClose()
{
    kit::Canvas canvas({20, 20}, kit::Screen::main().scale());
    kit::Path cross;
    cross.moveTo({3, 3});
    cross.lineTo({17, 17});
    cross.moveTo({17, 3});
    cross.lineTo({3, 17});
    cross.lineWidth = 2;
    canvas.stroke(cross, kit::Color{0x43 / 255.0, 0x43 / 255.0, 0x43 / 255.0, 1});
    return canvas.image();
}

// A list row's badge: white text on a rounded block of colour, 3-point corners.
kit::Image badge(std::string_view text, kit::Color colour, kit::Size size)
{
    kit::Canvas canvas(size, kit::Screen::main().scale());
    canvas.fill(kit::Path::roundedRect({0, 0, size.width, size.height}, 3), colour);
    kit::TextStyle style;
    style.font = kit::Font::systemFont(size.height - 5);
    style.color = kit::Color{1, 1, 1, 1};
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    const double lineHeight = kit::measureTextBox(kit::AttributedString(std::string(text)), style, size.width).height;
    canvas.drawText(text, {0, (size.height - lineHeight) / 2, size.width, lineHeight}, style);
    return canvas.image();
}

const kit::Color badgeGreen{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color badgeOrange{0xF5 / 255.0, 0xA6 / 255.0, 0x23 / 255.0, 1};
const kit::Color badgeRed{0xF0 / 255.0, 0x5A / 255.0, 0x4A / 255.0, 1};

const Painters& painters()
{
    static const Painters all = {
        {"backward", backward},
        {"home_icon_accept", [] { return badge("采", badgeOrange, {16, 16}); }},
        {"home_icon_hot", [] { return badge("热", badgeRed, {16, 16}); }},
        {"home_icon_recommend", [] { return badge("荐", badgeGreen, {16, 16}); }},
        {"login_close", loginClose},
        {"qb_tag_hot", [] { return badge("热门", badgeRed, {32, 16}); }},
        {"qb_tag_recommend", [] { return badge("推荐", badgeGreen, {32, 16}); }},
        {"refresh_arrow", refreshArrow},
    };
    return all;
}

} // namespace

kit::ImagePtr imageNamed(std::string_view name)
{
    static std::map<std::string, kit::ImagePtr, std::less<>> made;
    if (auto found = made.find(name); found != made.end())
        return found->second;
    auto painter = painters().find(name);
    if (painter == painters().end()) {
        painter = questionPainters().find(name);
        if (painter == questionPainters().end())
            return nullptr;
    }
    auto image = std::make_shared<const kit::Image>(painter->second());
    made.emplace(std::string(name), image);
    return image;
}

} // namespace DDImages
