#pragma once
// The way back every screen of the app shows in its bar, and what it does.
#include <functional>
#include <memory>

namespace kit {
class BarButtonItem;
class ViewController;
} // namespace kit
class DDButton;

namespace DDBackItem {

// "返回" beside the "backward" chevron, pulled 18 points left, touchable a little beyond its frame.
std::shared_ptr<DDButton> backBtn(std::function<void()> action);
// The left items: a fixed space of -5 points, then the button.
void addBackItem(kit::ViewController& screen, std::function<void()> action);
// Whether the screen is the first of the navigation stack holding it (false in no stack).
bool isFirstOfItsStack(kit::ViewController& screen);
// The first screen of a stack dismisses the stack it heads; any other pops its stack.
void doBack(kit::ViewController& screen);

} // namespace DDBackItem
