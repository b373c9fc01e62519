#include "kit/ui/controls/CopyableLabel.h"

#include "kit/ui/Pasteboard.h"
#include "kit/ui/controls/MenuController.h"
#include "kit/ui/gestures/LongPressGestureRecognizer.h"

namespace kit {

CopyableLabel::CopyableLabel(const Rect& frame) : Label(frame)
{
    setUserInteractionEnabled(true);
    addGestureRecognizer(std::make_shared<LongPressGestureRecognizer>([](GestureRecognizer& press) {
        const auto* label = static_cast<const CopyableLabel*>(press.view());
        if (press.state() != GestureState::Began || !label || label->text().empty())
            return;
        // The text pressed, even if a reused row shows another by the time "复制" is chosen.
        MenuController::shared().showMenu(
            {{"复制", [text = label->text()] { Pasteboard::general()->setString(text); }}}, label->bounds(), *label);
    }));
}

} // namespace kit
