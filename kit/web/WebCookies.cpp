/*
 * Copies the shared CookieStore into the web engine by diffing against the last copy, held in a
 * process-wide vector. Cookies whose name, domain and path slot vanished are deleted, and new or
 * altered ones are set. A Round counts the engine's answers and runs the caller's continuation
 * after the last one, unless it was cancelled. After the first call, a store observer repeats the
 * copy on the main loop for each change.
 */
#include "kit/web/WebCookies.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/CookieStore.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace kit::web {
namespace {

// What the engine holds now, as last copied.
std::vector<Cookie>& mirrored()
{
    static std::vector<Cookie> cookies;
    return cookies;
}

bool sameSlot(const Cookie& a, const Cookie& b)
{
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

// Counts the engine's answers; the last one runs `then` unless the copy was cancelled.
struct Round {
    int pending = 0;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> then;

    void oneDone()
    {
        // Cancellation is checked only at the last answer, so the engine requests still go out.
        if (--pending == 0 && !*cancelled && then)
            then();
    }
};

void copyNow(Engine& engine, const std::shared_ptr<Round>& round)
{
    const std::vector<Cookie> now = CookieStore::shared().allCookies();
    std::vector<Cookie>& before = mirrored();
    std::vector<const Cookie*> gone;
    // Gone cookies are matched by slot and changed ones by full equality, so a cookie with a new
    // value is set over its slot, not deleted.
    for (const auto& old : before)
        if (std::none_of(now.begin(), now.end(), [&](const Cookie& c) { return sameSlot(c, old); }))
            gone.push_back(&old);
    std::vector<const Cookie*> changed;
    for (const auto& cookie : now)
        if (std::find(before.begin(), before.end(), cookie) == before.end())
            changed.push_back(&cookie);

    // The extra count is released at the end, so `then` runs even with nothing to copy, and not
    // before every request is sent. Example: 1 gone and 2 changed give 4.
    round->pending = int(gone.size() + changed.size()) + 1;
    for (const Cookie* cookie : gone)
        engine.deleteCookie(*cookie, [round] { round->oneDone(); });
    for (const Cookie* cookie : changed)
        engine.setCookie(*cookie, [round] { round->oneDone(); });
    // The mirror is updated before the engine confirms.
    before = now;
    round->oneDone();
}

void followStore(Engine& engine)
{
    static bool following = false;
    if (following)
        return;
    following = true;
    CookieStore::shared().setChangeObserver([&engine] {
        // The store may change on a request's worker thread; the engine is told on the main loop.
        dispatchAsyncMain([&engine] { copyNow(engine, std::make_shared<Round>()); }).detach();
    });
}

} // namespace

Cancellable mirrorCookies(Engine& engine, std::function<void()> then)
{
    followStore(engine);
    auto round = std::make_shared<Round>();
    round->then = std::move(then);
    // The weak reference lets cancelling after the round has ended do nothing.
    std::weak_ptr<std::atomic<bool>> cancelled = round->cancelled;
    copyNow(engine, round);
    return Cancellable([cancelled] {
        if (auto flag = cancelled.lock())
            *flag = true;
    });
}

} // namespace kit::web
