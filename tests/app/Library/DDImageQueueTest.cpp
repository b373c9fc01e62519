/*
 * Tests DDImageQueue, which keeps each image it loaded by name and loads again only after a
 * memory-warning notification empties it. Names the loader cannot find are asked for again each
 * time. CountingQueue wraps the app's image lookup with a counter per name. The static
 * dequeueReusableImageWithName shares one queue for the row badges.
 */
#include "app/Library/DDImageQueue.h"

#include "app/resources/DDImages.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/SystemNotices.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A queue over the app's images that counts how often it asked for each name.
struct CountingQueue {
    std::map<std::string, int> loads;
    // Counts each call by name before handing over to the app's lookup.
    DDImageQueue queue{[this](std::string_view name) {
        ++loads[std::string(name)];
        return DDImages::imageNamed(name);
    }};
};

void postMemoryWarning()
{
    kit::NotificationCenter::defaultCenter().post(kit::ApplicationDidReceiveMemoryWarningNotification);
}

} // namespace

TEST(DDImageQueue, LoadsANameOnceUntilAMemoryWarning)
{
    CountingQueue counting;
    const kit::ImagePtr first = counting.queue.imageWithName("home_icon_hot");
    ASSERT_TRUE(first);
    EXPECT_EQ(counting.queue.imageWithName("home_icon_hot"), first);
    EXPECT_EQ(counting.loads["home_icon_hot"], 1);

    postMemoryWarning();
    // After the warning the name loads a second time, and the test expects the same image object
    // back.
    EXPECT_EQ(counting.queue.imageWithName("home_icon_hot"), first);
    EXPECT_EQ(counting.loads["home_icon_hot"], 2);
}

TEST(DDImageQueue, AnUnknownNameAnswersNoneAndIsNotKept)
{
    CountingQueue counting;
    EXPECT_FALSE(counting.queue.imageWithName("no_such_icon"));
    EXPECT_FALSE(counting.queue.imageWithName("no_such_icon"));
    EXPECT_EQ(counting.loads["no_such_icon"], 2);
}

TEST(DDImageQueue, TheSharedQueueServesTheRowBadges)
{
    for (const char* name :
        {"qb_tag_recommend", "qb_tag_hot", "home_icon_recommend", "home_icon_accept", "home_icon_hot"}) {
        SCOPED_TRACE(name);
        const kit::ImagePtr image = DDImageQueue::dequeueReusableImageWithName(name);
        ASSERT_TRUE(image);
        EXPECT_GT(image->size().width, 0);
        EXPECT_EQ(DDImageQueue::dequeueReusableImageWithName(name), image);
    }
    // An unknown name gives no image from the shared queue too.
    EXPECT_FALSE(DDImageQueue::dequeueReusableImageWithName("no_such_icon"));
}
