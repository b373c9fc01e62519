#pragma once
// One row of a conversation's table: a text, a picture or a time separator. Set in code, never from JSON.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"

namespace kit {
class Image;
}
class DDChatExtModel;
class DDQReply;

class DDChatCellModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    enum : std::uint64_t { Text = 0, Picture = 1 };
    // A text row's body: this font size, at most (screen width - textInsets) wide.
    static constexpr double textFontSize = 15;
    static constexpr double textInsets = 150; // avatars, bubble tails and margins on both sides

    std::uint64_t type = Text;
    std::string content;
    std::string imgUrl; // thumbnail address of a picture row
    std::string fullSizeImgUrl; // full-size address of a picture row
    std::shared_ptr<DDChatExtModel> wiki;
    std::weak_ptr<DDQReply> reply; // none for rows the screen adds
    std::string avatar;
    bool opposite = false; // true: the other side, drawn on the left
    bool sending = false;
    bool sendFailed = false; // the screen's send of this row failed: shown with a red mark
    std::shared_ptr<const kit::Image> image; // a picture the screen added from the device
    bool isTmp = false;
    kit::Value uid; // the sender's id as the answer gives it
    std::string uName;
    bool anonymity = false;
    bool isTimeType = false;
    std::string timeDateStr;
    std::uint64_t createTime = 0;
    double textHeight = 0; // cached body height of a text row

    // The row's height in a table shown on a screen this wide; a text row measures its body once.
    double rowHeight(double screenWidth);
};
