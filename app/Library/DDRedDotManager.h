#pragma once
// The red dots of the tab bar and the mine screen, kept here so that whoever switches a dot (the
// message list, push messages, the tab bar) reaches the same view. Each dot is made on first use.
#include "kit/ui/View.h"

#include <memory>

class DDRedDotManager {
public:
    static DDRedDotManager& sharedManager();

    // Visible when made.
    const std::shared_ptr<kit::View>& msgTabRedDot();
    // Hidden when made; nothing shows them.
    const std::shared_ptr<kit::View>& mineTabRedDot();
    const std::shared_ptr<kit::View>& activityRedDot();

    // A red circle of the diameter, as a square view with rounded corners.
    static std::shared_ptr<kit::View> redDotViewWithDiameter(double diameter);

private:
    DDRedDotManager() = default;

    std::shared_ptr<kit::View> msgTabRedDot_;
    std::shared_ptr<kit::View> mineTabRedDot_;
    std::shared_ptr<kit::View> activityRedDot_;
};
