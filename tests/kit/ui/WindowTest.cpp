/*
 * Tests window stacking and key status. Window::windows() lists lower levels first and, within a
 * level, the most recently shown last; hidden and destroyed windows drop out. When the key window
 * hides, resigns or is destroyed, key status goes back to the window that had it before, or to
 * none.
 */
#include "kit/ui/Window.h"

#include "kit/ui/Screen.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(Window, CoversTheMainScreenAndStartsHidden)
{
    auto window = std::make_shared<Window>();
    EXPECT_EQ(window->frame(), Screen::main().bounds());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->window(), window.get());
    // Windows are only listed once shown, so a new hidden window is not in the list.
    EXPECT_TRUE(Window::windows().empty());
    EXPECT_EQ(Window::keyWindow(), nullptr);
}

TEST(Window, LevelsStackAlertAboveNormal)
{
    auto main = std::make_shared<Window>();
    auto viewer = std::make_shared<Window>();
    viewer->setWindowLevel(WindowLevelAlert);
    viewer->makeKeyAndVisible();
    // Shown after the alert-level viewer and made key, main still sorts below it.
    main->makeKeyAndVisible(); // shown later, but at a lower level
    EXPECT_EQ(Window::windows(), (std::vector<Window*>{main.get(), viewer.get()}));
    auto second = std::make_shared<Window>();
    second->makeKeyAndVisible();
    EXPECT_EQ(Window::windows(), (std::vector<Window*>{main.get(), second.get(), viewer.get()}));
    // Shown again, a window comes to the front of its level.
    main->setHidden(true);
    main->setHidden(false);
    // Hiding and reshowing main moves it after second within the normal level.
    EXPECT_EQ(Window::windows(), (std::vector<Window*>{second.get(), main.get(), viewer.get()}));
    second.reset();
    // A destroyed window leaves the list.
    EXPECT_EQ(Window::windows(), (std::vector<Window*>{main.get(), viewer.get()}));
}

TEST(Window, KeyGoesBackWhenTheKeyWindowResignsOrHides)
{
    auto main = std::make_shared<Window>();
    main->makeKeyAndVisible();
    EXPECT_TRUE(main->isKeyWindow());
    auto viewer = std::make_shared<Window>();
    viewer->setWindowLevel(WindowLevelAlert);
    viewer->makeKeyAndVisible();
    EXPECT_EQ(Window::keyWindow(), viewer.get());
    viewer->setHidden(true);
    EXPECT_EQ(Window::keyWindow(), main.get());

    viewer->makeKeyAndVisible();
    viewer->resignKeyWindow();
    EXPECT_EQ(Window::keyWindow(), main.get());
    viewer->makeKeyWindow();
    viewer.reset(); // a window that goes away is no longer key
    EXPECT_EQ(Window::keyWindow(), main.get());
    main->resignKeyWindow();
    // With the viewer gone, no window is left to take key status back.
    EXPECT_EQ(Window::keyWindow(), nullptr);
}
