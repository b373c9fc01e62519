/*
 * Builds the shared title-only button: a custom button given its title, color and font for the
 * normal state.
 */
#include "kit/media/SystemSheetLook.h"

#include "kit/ui/controls/Label.h"

namespace kit::sheet {

std::shared_ptr<Button> textButton(const char* title, Color color, Font font)
{
    auto button = std::make_shared<Button>(ButtonType::Custom);
    button->setTitle(title, ControlState::Normal);
    button->setTitleColor(color, ControlState::Normal);
    button->titleLabel()->setFont(font);
    return button;
}

} // namespace kit::sheet
