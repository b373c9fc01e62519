#pragma once
// The platform's centred alert, reporting the tapped button's index and title to one block.
#include "kit/ui/controls/AlertView.h"

#include <memory>
#include <string>
#include <vector>

class DDAlertView : public kit::AlertView {
public:
    using CallBackBlock = std::function<void(int index, const std::string& title)>;

    // Button 0 is the cancel button; with a cancel title the further titles follow from 1 in order.
    static std::shared_ptr<DDAlertView> initWithTitle(const std::string& title, const std::string& message,
        CallBackBlock actionBlock, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    DDAlertView(const std::string& title, const std::string& message);

    const CallBackBlock& callBackBlock() const { return callBackBlock_; }
    void setCallBackBlock(CallBackBlock block) { callBackBlock_ = std::move(block); }

private:
    CallBackBlock callBackBlock_;
};
