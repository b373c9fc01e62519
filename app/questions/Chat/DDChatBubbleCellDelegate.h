#pragma once
// What a conversation row tells its screen.
#include <memory>

class DDChatCellModel;
class ZDChatBaseCell;

class DDChatBubbleCellDelegate {
public:
    virtual ~DDChatBubbleCellDelegate() = default;
    // The avatar was tapped; the row opens the sender's card itself afterwards.
    virtual void bubbleCellAvatarActionWithModel(
        ZDChatBaseCell& cell, const std::shared_ptr<DDChatCellModel>& model) = 0;
};
