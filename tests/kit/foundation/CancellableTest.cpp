#include "kit/foundation/Cancellable.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::Cancellable;
using kit::CancellableBag;

TEST(Cancellable, CancelsOnceWhenCancelledDestroyedOrReplacedButNotWhenDetached)
{
    int cancels = 0;
    auto counting = [&] { return Cancellable([&] { ++cancels; }); };
    {
        auto token = counting();
        token.cancel();
        token.cancel();
        EXPECT_FALSE(token.holdsWork());
    }
    EXPECT_EQ(cancels, 1);
    {
        auto token = counting();
        Cancellable moved = std::move(token);
        EXPECT_EQ(cancels, 1) << "a move hands the work over";
    }
    EXPECT_EQ(cancels, 2);
    auto replaced = counting();
    replaced = counting();
    EXPECT_EQ(cancels, 3);
    replaced.detach();
    {
        auto detached = std::move(replaced);
    }
    EXPECT_EQ(cancels, 3);
}

TEST(Cancellable, ABagCancelsWhatItHoldsAndForgetsFinishedWork)
{
    std::vector<std::string> cancelled;
    auto work = std::make_shared<int>();
    {
        CancellableBag bag;
        bag += Cancellable([&] { cancelled.push_back("request"); });
        bag += Cancellable(work, [&] { cancelled.push_back("finished"); });
        work.reset(); // the watched work is over: the token is spent
        bag += Cancellable([&] { cancelled.push_back("timer"); });
    }
    EXPECT_EQ(cancelled, (std::vector<std::string>{"request", "timer"}));
}

class MainLoopWork : public ::testing::Test {
protected:
    void SetUp() override { loop.useManualClock(1'700'000'000); }
    kit::RunLoop& loop = kit::RunLoop::main();
};

TEST_F(MainLoopWork, CancelledWorkNeverRunsDetachedWorkDoes)
{
    std::vector<std::string> ran;
    auto cancelledSoon = kit::dispatchAsyncMain([&] { ran.push_back("soon, cancelled"); });
    auto cancelledLater = kit::dispatchAfter(1, [&] { ran.push_back("later, cancelled"); });
    {
        auto dropped = kit::dispatchAfter(1, [&] { ran.push_back("dropped"); });
    }
    auto kept = kit::dispatchAfter(2, [&] { ran.push_back("later"); });
    kit::dispatchAsyncMain([&] { ran.push_back("soon, detached"); }).detach();
    cancelledSoon.cancel();
    cancelledLater.cancel();
    loop.advance(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"soon, detached", "later"}));
    EXPECT_FALSE(kept.holdsWork()) << "spent once it has run";
}

TEST_F(MainLoopWork, ATimersTokenInvalidatesIt)
{
    int fired = 0;
    auto timer = kit::Timer::scheduled(1, true, [&](kit::Timer&) { ++fired; });
    {
        auto token = timer->invalidationToken();
        loop.advance(2);
    }
    loop.advance(2);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
}

namespace {

struct Screen : std::enable_shared_from_this<Screen> {
    std::vector<std::string> heard;
    void closeAction() { heard.push_back("close"); }
    void didPick(int index, const std::string& title) { heard.push_back(std::to_string(index) + title); }
};

} // namespace

TEST(BindWeak, CallsWhileTheObjectLivesAndDoesNothingAfter)
{
    auto screen = std::make_shared<Screen>();
    std::function<void(int, const std::string&)> picked = kit::weakCallback(screen.get(), &Screen::didPick);
    std::function<void(int)> tapped = kit::weakCallback(screen.get(), &Screen::closeAction); // the sender is dropped
    int calls = 0;
    std::function<void(const std::string&)> said =
        kit::bindWeak(screen.get(), [&calls](Screen& self, const std::string& text) {
            ++calls;
            self.heard.push_back(text);
        });
    picked(1, "拍照");
    tapped(7);
    said("hello");
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"1拍照", "close", "hello"}));

    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired()) << "the callbacks do not keep it alive";
    picked(2, "相册");
    tapped(7);
    said("nobody hears");
    EXPECT_EQ(calls, 1); // and under the sanitizer, nothing touched the freed screen
}
