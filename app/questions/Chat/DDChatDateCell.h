#pragma once
// The time between two messages far apart: white 11-point text on a grey pill, centred, at least 80
// wide and wider for a longer text.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class Label;
}

class DDChatDateCell : public kit::TableViewCell {
public:
    static std::shared_ptr<DDChatDateCell> make(std::string reuseIdentifier = {});
    explicit DDChatDateCell(std::string reuseIdentifier);

    static constexpr double cellHeight() { return 30; }
    kit::Label& timeLabel() const { return *timeLabel_; }

private:
    void build();

    std::shared_ptr<kit::Label> timeLabel_;
};
