/*
 * Holds the three dot views of one shared manager, each made on first access with its starting
 * visibility, and makes the 8-point red circles that they are. The accessors return references to
 * the stored pointers, so every caller gets the same view.
 */
#include "app/Library/DDRedDotManager.h"

#include "kit/foundation/SharedState.h"

namespace {

constexpr double kDiameter = 8;

const std::shared_ptr<kit::View>& madeOnce(std::shared_ptr<kit::View>& dot, bool hidden)
{
    // Visibility is set only when the dot is made; later calls return the view as callers left it.
    if (!dot) {
        dot = DDRedDotManager::redDotViewWithDiameter(kDiameter);
        dot->setHidden(hidden);
    }
    return dot;
}

} // namespace

DDRedDotManager& DDRedDotManager::sharedManager()
{
    // Lives for the process: the dots stay in the tab bar until exit.
    static auto* manager =
        new kit::Remade<DDRedDotManager>([] { return std::unique_ptr<DDRedDotManager>(new DDRedDotManager()); });
    return manager->get();
}

const std::shared_ptr<kit::View>& DDRedDotManager::msgTabRedDot()
{
    return madeOnce(msgTabRedDot_, false);
}

const std::shared_ptr<kit::View>& DDRedDotManager::mineTabRedDot()
{
    return madeOnce(mineTabRedDot_, true);
}

const std::shared_ptr<kit::View>& DDRedDotManager::activityRedDot()
{
    return madeOnce(activityRedDot_, true);
}

std::shared_ptr<kit::View> DDRedDotManager::redDotViewWithDiameter(double diameter)
{
    auto dot = std::make_shared<kit::View>(kit::Rect{0, 0, diameter, diameter});
    dot->setBackgroundColor({233 / 255.0, 61 / 255.0, 65 / 255.0, 1});
    // Half the side as corner radius, clipped, turns the square into a circle: diameter 8 gives
    // radius 4.
    dot->setCornerRadius(diameter / 2);
    dot->setClipsToBounds(true);
    return dot;
}
