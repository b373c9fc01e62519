/*
 * Checks how strength::fromPriority maps priorities: 1000 and above give required, 0 gives the
 * same as 1, values rise strictly up to 1000, and 750, 250 and 1 give strong, medium and weak,
 * each worth more than 500 of the level just below.
 */
#include "kit/layout/Strength.h"

#include <gtest/gtest.h>

namespace strength = kit::layout::strength;

TEST(Strength, PrioritiesKeepTheirOrder)
{
    EXPECT_EQ(strength::fromPriority(1000), strength::required);
    EXPECT_EQ(strength::fromPriority(5000), strength::required);
    EXPECT_EQ(strength::fromPriority(0), strength::fromPriority(1));
    // Half steps also test between whole priorities; the last pair compared is 999.5 against 1000,
    // which is required.
    for (double priority = 1; priority < 1000; priority += 0.5)
        EXPECT_LT(strength::fromPriority(priority), strength::fromPriority(priority + 0.5)) << priority;
    EXPECT_LT(strength::fromPriority(999), strength::required);
}

TEST(Strength, UsualLevelsDominateTheBandBelow)
{
    // One constraint of a band outweighs hundreds of the band below it.
    EXPECT_GT(strength::fromPriority(750), 500 * strength::fromPriority(749));
    EXPECT_GT(strength::fromPriority(250), 500 * strength::fromPriority(249));
    EXPECT_EQ(strength::fromPriority(750), strength::strong);
    EXPECT_EQ(strength::fromPriority(250), strength::medium);
    EXPECT_EQ(strength::fromPriority(1), strength::weak);
}
