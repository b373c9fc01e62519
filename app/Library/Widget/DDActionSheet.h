#pragma once
// The platform's action sheet, reporting the tapped button's index and title to one block, shown
// only while the app has a window of normal level on screen.
#include "kit/ui/controls/AlertView.h"

#include <memory>
#include <string>
#include <vector>

class DDActionSheet : public kit::AlertView {
public:
    using CallBackBlock = std::function<void(int index, const std::string& title)>;

    // An empty title or destructive title means none. The further titles after the first are added
    // only when the first is not empty.
    static std::shared_ptr<DDActionSheet> initWithTitle(const std::string& title, CallBackBlock actionBlock,
        const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    explicit DDActionSheet(const std::string& title);

    const CallBackBlock& callBackBlock() const { return callBackBlock_; }
    void setCallBackBlock(CallBackBlock block) { callBackBlock_ = std::move(block); }

    // Over DDCurrentWindow(); nothing without one.
    void show();

private:
    CallBackBlock callBackBlock_;
};
