#pragma once
// The alerts and action sheets on screen, as a finger finds their buttons.
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tillora::test {

// The button with the title on a shown alert or action sheet, or none.
inline std::shared_ptr<kit::View> alertButton(const std::string& title)
{
    for (kit::Window* window : kit::Window::windows())
        if (window->windowLevel() == kit::WindowLevelAlert && !window->isHidden())
            if (auto button = kit::testing::findViewByText(*window, title))
                return button;
    return nullptr;
}

// Lets the alert come up, then taps its button with the title and runs the turns the tap queued.
inline void tapAlert(const std::string& title)
{
    kit::testing::advance(1);
    auto button = alertButton(title);
    ASSERT_NE(button, nullptr) << title;
    kit::testing::tap(*button);
    kit::testing::runUntilIdle();
}

} // namespace tillora::test
