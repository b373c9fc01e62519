/*
 * The shared red-dot manager hands out one view per accessor: each is returned again as the same
 * object on later calls, the three views are distinct, and only the message-tab dot starts
 * visible.
 */
#include "app/Library/DDRedDotManager.h"

#include <gtest/gtest.h>

TEST(DDRedDotManager, EachDotIsOneViewMadeOnFirstUse)
{
    auto& dots = DDRedDotManager::sharedManager();
    struct Case {
        // A member-function pointer, so one loop checks every accessor the same way.
        const std::shared_ptr<kit::View>& (DDRedDotManager::*accessor)();
        bool hidden;
    };
    const Case cases[] = {{&DDRedDotManager::msgTabRedDot, false}, {&DDRedDotManager::mineTabRedDot, true},
        {&DDRedDotManager::activityRedDot, true}};
    std::vector<kit::View*> made;
    for (const Case& c : cases) {
        auto dot = (dots.*c.accessor)();
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ((dots.*c.accessor)(), dot) << "the same view every time";
        EXPECT_EQ(dot->isHidden(), c.hidden);
        made.push_back(dot.get());
    }
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[1], made[2]);
    EXPECT_NE(made[0], made[2]);
}
