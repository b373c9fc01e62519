#pragma once
// The rows of a conversation that speak: the sender's round avatar and a bubble, on the own side
// (right, DDChatMCell) or the other side (left, DDChatOCell). The content of a derived row sits in
// bubbleWrapper, 10 below its top, 17 in from the tail's side and 10 from the other. Rows are made
// by make<Row>() (their parts are tied by constraints to the finished row), which also serves as a
// table's factory. Main thread only.
#include "kit/graphics/Geometry.h"
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class Button;
}
class DDButton;
class DDChatBubbleCellDelegate;
class DDChatCellModel;

class ZDChatBaseCell : public kit::TableViewCell {
public:
    static constexpr double avatarSide = 38;

    template <class Row> static std::shared_ptr<Row> make(std::string reuseIdentifier = {})
    {
        auto row = std::make_shared<Row>(std::move(reuseIdentifier));
        static_cast<ZDChatBaseCell&>(*row).buildParts();
        return row;
    }

    explicit ZDChatBaseCell(std::string reuseIdentifier);

    // Each row fills its parent's parts first, then its own.
    virtual void fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model);

    const std::shared_ptr<DDChatCellModel>& model() const { return model_; }
    std::shared_ptr<DDChatBubbleCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DDChatBubbleCellDelegate> delegate) { delegate_ = std::move(delegate); }

    kit::View& bubbleWrapper() const { return *bubbleWrapper_; }
    kit::Button& bubbleImageBtn() const { return *bubbleImageBtn_; }
    DDButton& avatarBtn() const { return *avatarBtn_; }

protected:
    // The parts of each class, its parent's first.
    virtual void buildParts() { baseCellCommonInit(); }
    // Room around the content inside the bubble; the tail's side gets 17.
    virtual kit::EdgeInsets contentInsets() const = 0;
    // Puts a derived row's content in the bubble and the bubble around it.
    void placeInBubble(kit::View& content);

private:
    void baseCellCommonInit();
    void avatarAction();

    std::shared_ptr<kit::View> bubbleWrapper_;
    std::shared_ptr<kit::Button> bubbleImageBtn_;
    std::shared_ptr<DDButton> avatarBtn_;
    std::weak_ptr<DDChatBubbleCellDelegate> delegate_;
    std::shared_ptr<DDChatCellModel> model_;
};
