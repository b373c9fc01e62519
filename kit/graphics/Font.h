#pragma once
// A font: a face in a point size, regular or bold; the system face unless a named face was asked
// for. Drawn and measured through Pango (see PangoText.h); 1 point is one device unit of a canvas
// before its screen scale.
#include <string_view>

namespace kit {

struct Font {
    double pointSize = 0;
    bool bold = false;
    std::string_view family = systemFamily;

    static constexpr const char* systemFamily = "Noto Sans CJK SC";
    static Font systemFont(double size) { return {size, false}; }
    // A face by the phone platform's name ("ArialMT", "Helvetica-Bold"), drawn with the installed
    // face closest to it. All such names are mapped here; a name not among them is logged and drawn
    // with the system face.
    static Font named(std::string_view name, double size);

    // Metrics in points, as the platform gives them: the descender is negative and the line
    // height is ascender - descender + leading.
    double ascender() const;
    double descender() const;
    double lineHeight() const;

    bool operator==(const Font&) const = default;
};

} // namespace kit
