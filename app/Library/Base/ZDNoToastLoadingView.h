#pragma once
// The loading view of a screen: a grey spinner and a shimmering text beside it, centred in whatever
// view it is put into, at the size it was made with.
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit {
class ActivityIndicatorView;
class Label;
} // namespace kit

class ZDNoToastLoadingView : public kit::View {
public:
    // Gap between the spinner's left edge and the text.
    static constexpr double textOffset = 23;

    static std::shared_ptr<ZDNoToastLoadingView> initWithLoadingText(const std::string& text);

    const std::shared_ptr<kit::ActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<kit::Label>& loadingTextLabel() const { return loadingTextLabel_; }

protected:
    void didMoveToSuperview() override;

private:
    std::shared_ptr<kit::ActivityIndicatorView> indicator_;
    std::shared_ptr<kit::Label> loadingTextLabel_;
};
