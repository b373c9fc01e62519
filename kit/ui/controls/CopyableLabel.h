#pragma once
// A label whose text can be copied: a long press on it shows the edit menu with "复制" pointing at
// the label, and choosing it puts the whole text on the general pasteboard.
#include "kit/ui/controls/Label.h"

namespace kit {

class CopyableLabel : public Label {
public:
    explicit CopyableLabel(const Rect& frame = {});
};

} // namespace kit
