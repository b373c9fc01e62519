#include "kit/imagecache/PictureWork.h"

#include "kit/foundation/SharedState.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {
struct PictureWork::State : std::enable_shared_from_this<State> {
    using Id = std::uint64_t;
    struct Waiter {
        Id id;
        std::int64_t bytes;
        Granted granted;
    };
    // Work that fits runs; a piece larger than the room runs once the room is empty.
    struct Room {
        std::int64_t bound;
        std::int64_t held = 0;
        std::deque<Waiter> waiting;

        bool fits(std::int64_t bytes) const { return held == 0 || held + bytes <= bound; }
    };
    using Ready = std::vector<std::pair<Granted, Grant>>;

    std::mutex mutex;
    Room header, rest;
    std::int64_t peak = 0;
    Id nextId = 1;

    State(std::int64_t bound, std::int64_t headerRoom)
        : header{headerRoom}, rest{std::max<std::int64_t>(bound - headerRoom, 1)}
    {
    }

    // With the mutex held.
    Grant take(Room& room, std::int64_t bytes)
    {
        room.held += bytes;
        peak = std::max(peak, header.held + rest.held);
        return Grant(std::make_shared<Grant::Held>(weak_from_this(), &room, bytes));
    }

    // With the mutex held: the waiters at the front that fit now, in order.
    Ready grantWaiting(Room& room)
    {
        Ready ready;
        while (!room.waiting.empty() && room.fits(room.waiting.front().bytes)) {
            Waiter waiter = std::move(room.waiting.front());
            room.waiting.pop_front();
            ready.emplace_back(std::move(waiter.granted), take(room, waiter.bytes));
        }
        return ready;
    }

    // Callbacks run with the lock let go: they may ask again or give bytes back.
    static void run(Ready ready)
    {
        for (auto& [granted, grant] : ready)
            if (granted)
                granted(std::move(grant));
    }

    void giveBack(Room& room, std::int64_t bytes)
    {
        Ready ready;
        {
            std::lock_guard lock(mutex);
            room.held -= bytes;
            ready = grantWaiting(room);
        }
        run(std::move(ready));
    }

    Cancellable ask(Room& room, std::int64_t bytes, Granted granted)
    {
        bytes = std::max<std::int64_t>(bytes, 0);
        Ready ready;
        Id id = 0;
        {
            std::lock_guard lock(mutex);
            if (room.waiting.empty() && room.fits(bytes)) {
                ready.emplace_back(std::move(granted), take(room, bytes));
            } else {
                id = nextId++;
                room.waiting.push_back(Waiter{id, bytes, std::move(granted)});
            }
        }
        run(std::move(ready));
        if (id == 0)
            return {};
        return Cancellable([weak = weak_from_this(), &room, id] {
            if (auto state = weak.lock())
                state->drop(room, id);
        });
    }

    void drop(Room& room, Id id)
    {
        Ready ready;
        Granted dropped; // goes with the lock let go: it may hold what gives bytes back
        {
            std::lock_guard lock(mutex);
            auto it = std::find_if(
                room.waiting.begin(), room.waiting.end(), [id](const Waiter& waiter) { return waiter.id == id; });
            if (it == room.waiting.end())
                return;
            dropped = std::move(it->granted);
            room.waiting.erase(it);
            ready = grantWaiting(room); // the next ones may fit now that the front is gone
        }
        run(std::move(ready));
    }
};

struct PictureWork::Grant::Held {
    std::weak_ptr<State> state;
    State::Room* room;
    std::int64_t bytes;

    Held(std::weak_ptr<State> state, State::Room* room, std::int64_t bytes)
        : state(std::move(state)), room(room), bytes(bytes)
    {
    }
    ~Held() { giveBack(bytes); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    void giveBack(std::int64_t amount)
    {
        if (amount <= 0)
            return;
        if (auto held = state.lock())
            held->giveBack(*room, amount);
    }
};

std::int64_t PictureWork::Grant::bytes() const
{
    return held_ ? held_->bytes : 0;
}

void PictureWork::Grant::keep(std::int64_t bytes)
{
    if (!held_ || bytes >= held_->bytes)
        return;
    const std::int64_t given = held_->bytes - std::max<std::int64_t>(bytes, 0);
    held_->bytes -= given;
    held_->giveBack(given);
}

PictureWork& PictureWork::shared()
{
    // Never destroyed: the image cache and loader that use it live on past exit too. Grants and asks
    // left after a reset give back to nobody.
    static auto* work = new Remade<PictureWork>([] { return std::make_unique<PictureWork>(); });
    return work->get();
}

PictureWork::PictureWork(std::int64_t bound, std::int64_t headerBytes)
    : bound_(bound), headerBytes_(headerBytes), state_(std::make_shared<State>(bound, headerSlots * headerBytes))
{
}

PictureWork::~PictureWork() = default;

Cancellable PictureWork::ask(std::int64_t bytes, Granted granted)
{
    return state_->ask(state_->rest, bytes, std::move(granted));
}

Cancellable PictureWork::askHeader(Granted granted)
{
    return state_->ask(state_->header, headerBytes_, std::move(granted));
}

std::int64_t PictureWork::held() const
{
    std::lock_guard lock(state_->mutex);
    return state_->header.held + state_->rest.held;
}

std::int64_t PictureWork::peak() const
{
    std::lock_guard lock(state_->mutex);
    return state_->peak;
}

std::int64_t decodeCost(const Image::Header& header, std::int64_t pixelBudget, bool wholeBytes)
{
    constexpr std::int64_t bytesPerPixel = 4;
    if (header.format == Image::Header::Format::none)
        return wholeBytes ? 0 : Image::maxDecoderBytes + pixelBudget * bytesPerPixel;
    const std::int64_t pixels = header.width * header.height;
    const std::int64_t target = std::min(pixels, pixelBudget);
    // The decoder refuses a picture whose coefficients would take more, before it holds them. Beyond
    // its budget a picture is averaged down row by row as it is decoded, never held larger whole.
    return std::min(header.decoderBytes, Image::maxDecoderBytes) + target * bytesPerPixel;
}

} // namespace kit
