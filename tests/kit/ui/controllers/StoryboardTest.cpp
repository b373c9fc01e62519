/*
 * Tests the Storyboard registry. Factories are registered statically under a storyboard name and
 * an identifier, named() gives a handle for one storyboard, and its instantiate calls run the
 * matching factory, or return null when no name, identifier or initial screen matches.
 */
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/ViewController.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Screen whose title records which factory made it.
class Named : public ViewController {
public:
    explicit Named(std::string name) { setTitle(std::move(name)); }
};

// Captures name by value, so each call of the factory builds a new Named with that title.
Storyboard::Factory making(const std::string& name)
{
    return [name] { return std::make_shared<Named>(name); };
}

} // namespace

TEST(Storyboard, FactoriesMakeAFreshScreenPerCall)
{
    Storyboard::registerFactory("Main", "mineNav", making("mine"));
    Storyboard::registerFactory("Main", "root", making("root"));
    Storyboard::registerFactory("Other", "mineNav", making("other"));
    Storyboard::setInitialViewController("Main", "root");

    auto main = Storyboard::named("Main");
    auto first = main.instantiateViewControllerWithIdentifier("mineNav");
    auto second = main.instantiateViewControllerWithIdentifier("mineNav");
    ASSERT_TRUE(first && second);
    // Two calls give two distinct screens.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->title(), "mine");
    EXPECT_EQ(Storyboard::named("Other").instantiateViewControllerWithIdentifier("mineNav")->title(), "other");
    EXPECT_EQ(main.instantiateInitialViewController()->title(), "root");

    // Registering again under the same names replaces the factory, which a handle taken earlier
    // sees.
    Storyboard::registerFactory("Main", "mineNav", making("replaced"));
    EXPECT_EQ(main.instantiateViewControllerWithIdentifier("mineNav")->title(), "replaced");
}

TEST(Storyboard, UnknownNamesMakeNothing)
{
    Storyboard::registerFactory("Known", "screen", making("screen"));
    EXPECT_EQ(Storyboard::named("Known").instantiateViewControllerWithIdentifier("missing"), nullptr);
    // "Known" has no initial screen named.
    EXPECT_EQ(Storyboard::named("Known").instantiateInitialViewController(), nullptr); // none named initial
    EXPECT_EQ(Storyboard::named("Missing").instantiateViewControllerWithIdentifier("screen"), nullptr);
    EXPECT_EQ(Storyboard::named("Missing").instantiateInitialViewController(), nullptr);
}
