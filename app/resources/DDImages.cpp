/*
 * Draws the application's images in code when they are asked for, and caches each one by name.
 * imageNamed looks in its own cache first. On a miss it checks this file's table, then the themed
 * tables in a fixed order, and runs the first painter registered under the name. It wraps that
 * image in a shared pointer and stores it, so later calls with the same name return the same
 * object. Every painter builds its canvas at the main screen's scale at the moment of first use. A
 * name that no table holds yields a null pointer and is not cached.
 */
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
    // The scale is read only when the image is first painted. imageNamed keeps the result, so the
    // image is not redrawn if the screen's scale changes later.
    kit::Canvas canvas({12, 21}, kit::Screen::main().scale());
    kit::Path chevron;
    // The tip sits at 10.5, the vertical middle of 21. Both arms end 2 points in from the top and
    // bottom edges, which leaves room for half of the 2.5-point stroke.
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
    // The angles are in radians. The start angle of −1.2 puts that end of the ring at about (15.3,
    // 3.6), which is where the head's triangle below is drawn.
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
    // The two moveTo calls make one path with two separate strokes. The 3-point margin on each
    // side keeps the 2-point line inside the 20-point canvas.
    cross.moveTo({3, 3});
    cross.lineTo({17, 17});
    cross.moveTo({17, 3});
    cross.lineTo({3, 17});
    cross.lineWidth = 2;
    canvas.stroke(cross, kit::Color{0x43 / 255.0, 0x43 / 255.0, 0x43 / 255.0, 1});
    return canvas.image();
}

// A conversation bubble, 32 x 40 points: a rounded body with a small tail 14 below the top on the
// sender's side. Stretched with the tail's side cap 16, the other 8, top 26 and bottom 8.
kit::Image chatBubble(bool tailRight, kit::Color fill, kit::Color border)
{
    // tail is the width taken by the pointer, and the body gets the remaining 26 points.
    const double width = 32, height = 40, tail = 6;
    kit::Canvas canvas({width, height}, kit::Screen::main().scale());
    // With the tail on the right, the body spans x 0.5 to 25.5 and the tip reaches 31.5. With the
    // tail on the left, the body spans 6.5 to 31.5 and the tip sits at 0.5. The half-point insets
    // keep the stroked edge inside the canvas.
    const double bodyLeft = tailRight ? 0.5 : tail + 0.5;
    const double bodyRight = tailRight ? width - tail - 0.5 : width - 0.5;
    kit::Path body = kit::Path::roundedRect({bodyLeft, 0.5, bodyRight - bodyLeft, height - 1}, 6);
    kit::Path point;
    const double edge = tailRight ? bodyRight : bodyLeft;
    const double tip = tailRight ? width - 0.5 : 0.5;
    // The tail's base runs from y 10 to 18 along the body's edge, and its tip is at y 14.
    point.moveTo({edge, 10});
    point.lineTo({tip, 14});
    point.lineTo({edge, 18});
    point.close();
    // Both fills come first and the border is stroked last, so the border lies on top. Only the
    // body is outlined, not the tail.
    canvas.fill(body, fill);
    canvas.fill(point, fill);
    canvas.stroke(body, border);
    // The insets are given as top, left, bottom, right. The top cap of 26 keeps the whole tail (y
    // 10 to 18) out of the stretched part, and the 16-point side cap covers the tail's 6 points.
    // That leaves a stretchable middle 8 wide and 6 tall.
    return canvas.image().resizable(tailRight ? kit::EdgeInsets{26, 8, 8, 16} : kit::EdgeInsets{26, 16, 8, 8});
}

// Tail on the right, with a green fill and a darker green border.
kit::Image chatBubbleM()
{
    return chatBubble(true, kit::Color{0.62, 0.89, 0.4, 1}, kit::Color{0.52, 0.78, 0.32, 1});
}

// Tail on the left, with a white fill and a light grey border.
kit::Image chatBubbleO()
{
    return chatBubble(false, kit::Color{1, 1, 1, 1}, kit::Color{0.82, 0.82, 0.82, 1});
}

// The conversation's picture button, 30 x 30 points: a framed landscape with a sun; darker pressed.
kit::Image chatPictureButton(kit::Color ink)
{
    kit::Canvas canvas({30, 30}, kit::Screen::main().scale());
    kit::Path frame = kit::Path::roundedRect({3, 6, 24, 18}, 3);
    frame.lineWidth = 1.8;
    canvas.stroke(frame, ink);
    kit::Path hills;
    hills.moveTo({5, 22});
    hills.lineTo({12, 14});
    hills.lineTo({17, 19});
    hills.lineTo({20, 16});
    hills.lineTo({25, 22});
    hills.close();
    canvas.fill(hills, ink);
    // The 4-point sun sits in the frame's upper right, above the hills.
    canvas.fill(kit::Path::oval({19, 9, 4, 4}), ink);
    return canvas.image();
}

// A list row's badge: white text on a rounded block of colour, 3-point corners.
kit::Image badge(std::string_view text, kit::Color colour, kit::Size size)
{
    // The badge's size comes from the caller: 16 x 16 for one character and 32 x 16 for two.
    kit::Canvas canvas(size, kit::Screen::main().scale());
    canvas.fill(kit::Path::roundedRect({0, 0, size.width, size.height}, 3), colour);
    kit::TextStyle style;
    // The font is 5 points smaller than the badge is tall, so a 16-point badge gets 11-point text.
    style.font = kit::Font::systemFont(size.height - 5);
    style.color = kit::Color{1, 1, 1, 1};
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    // The line is measured at the badge's width so it can be centred vertically. With a line
    // height h, the text box starts at (16 − h) / 2.
    const double lineHeight = kit::measureTextBox(kit::AttributedString(std::string(text)), style, size.width).height;
    canvas.drawText(text, {0, (size.height - lineHeight) / 2, size.width, lineHeight}, style);
    return canvas.image();
}

// These badge colours repeat the green, orange and red values that appear under other names in the
// other painter files.
const kit::Color badgeGreen{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color badgeOrange{0xF5 / 255.0, 0xA6 / 255.0, 0x23 / 255.0, 1};
const kit::Color badgeRed{0xF0 / 255.0, 0x5A / 255.0, 0x4A / 255.0, 1};

// This table is searched before all the themed tables, so a name registered here hides the same
// name anywhere else.
const Painters& painters()
{
    // A function-local static, built once on the first call.
    static const Painters all = {
        {"backward", backward},
        {"chat_bubbleM", chatBubbleM},
        {"chat_bubbleO", chatBubbleO},
        {"chat_btn_image",
            [] {
                return chatPictureButton(kit::Color{0.45, 0.45, 0.45, 1});
            }},
        {"chat_btn_imageH",
            [] {
                return chatPictureButton(kit::Color{0.25, 0.25, 0.25, 1});
            }},
        {"home_icon_accept",
            [] {
                return badge("采", badgeOrange, {16, 16});
            }},
        {"home_icon_hot",
            [] {
                return badge("热", badgeRed, {16, 16});
            }},
        {"home_icon_recommend",
            [] {
                return badge("荐", badgeGreen, {16, 16});
            }},
        {"login_close", loginClose},
        {"qb_tag_hot",
            [] {
                return badge("热门", badgeRed, {32, 16});
            }},
        {"qb_tag_recommend",
            [] {
                return badge("推荐", badgeGreen, {32, 16});
            }},
        {"refresh_arrow", refreshArrow},
    };
    return all;
}

} // namespace

kit::ImagePtr imageNamed(std::string_view name)
{
    // The transparent comparator lets a string_view find an entry without first building a
    // std::string.
    static std::map<std::string, kit::ImagePtr, std::less<>> made;
    if (auto found = made.find(name); found != made.end())
        return found->second;
    // The first table that holds the name wins, so the order of this list decides which painter
    // runs when two tables share a name.
    for (const Painters* table : {&painters(), &questionPainters(), &homePainters(), &askPainters(), &tabPainters(),
             &searchPainters(), &cropPainters(), &messagePainters(), &loginPainters(), &cardPainters(),
             &invitePainters(), &giftPainters(), &minePainters(), &avatarPainters()}) {
        auto painter = table->find(name);
        if (painter == table->end())
            continue;
        // The painter runs only once per name, and every caller gets the same image through the
        // shared pointer.
        auto image = std::make_shared<const kit::Image>(painter->second());
        // The key is copied into a std::string because the caller's view may not outlive this
        // call.
        made.emplace(std::string(name), image);
        return image;
    }
    // Misses are not stored, so each lookup of an unknown name scans all 14 tables again.
    return nullptr;
}

} // namespace DDImages
