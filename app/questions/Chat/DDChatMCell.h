#pragma once
// A row of the own side: avatar at the right, the bubble left of it with its tail to the right, and
// a grey spinner left of the bubble while the message is on its way. A message that could not be
// sent shows a red "!" there instead.
#include "app/questions/Chat/ZDChatBaseCell.h"

namespace kit {
class ActivityIndicatorView;
class Label;
} // namespace kit

class DDChatMCell : public ZDChatBaseCell {
public:
    using ZDChatBaseCell::ZDChatBaseCell;

    void fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model) override;
    void setSending(bool sending);
    void setFailed(bool failed);

    kit::ActivityIndicatorView& indicator() const { return *indicator_; }
    kit::Label& failedMark() const { return *failedMark_; }

protected:
    void buildParts() override;
    kit::EdgeInsets contentInsets() const override { return minsets; }

private:
    static constexpr kit::EdgeInsets minsets{10, 10, 10, 17};

    std::shared_ptr<kit::ActivityIndicatorView> indicator_;
    std::shared_ptr<kit::Label> failedMark_;
};
