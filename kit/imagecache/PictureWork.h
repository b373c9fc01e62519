#pragma once
// One account of the bytes picture work holds in flight (bodies downloaded or read from the disk,
// decoders' own memory, intermediates and the pixels they make, bytes waiting for the disk writer),
// with one bound. Work asks for its bytes before it starts and gives them back when done; work that
// does not fit waits, in order, and a piece larger than the whole bound runs once nothing else holds
// bytes. A picture's first bytes, read before its header says what it costs, come from a small room
// of their own, so work that holds them while it asks for the rest never blocks that rest. Any thread.
#include "kit/foundation/Cancellable.h"
#include "kit/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kit {

class PictureWork {
public:
    // Bytes held: given back when the last copy goes, or in part by keep.
    class Grant {
    public:
        Grant() = default;
        std::int64_t bytes() const;
        // Gives back all but that many.
        void keep(std::int64_t bytes);
        explicit operator bool() const { return bool(held_); }

    private:
        friend class PictureWork;
        struct Held;
        explicit Grant(std::shared_ptr<Held> held) : held_(std::move(held)) {}
        std::shared_ptr<Held> held_;
    };
    // Runs once the bytes are held: at once within the ask when they fit and nothing waits, else on
    // the thread that gave bytes back. Keep it short: hand the work to where it runs.
    using Granted = std::function<void(Grant)>;

    // Room for several ordinary photos side by side (a few megabytes each), but for only one
    // picture's worth of long bodies or a progressive decoder at a time: a 20 MiB body or a
    // screen-sized decoder's coefficients is most of it.
    static constexpr std::int64_t defaultBound = 32LL << 20;
    static constexpr std::int64_t defaultHeaderBytes = 256LL << 10;
    // Pictures whose first bytes may be held at once: more than the loader downloads side by side,
    // and one for the disk cache.
    static constexpr int headerSlots = 8;

    // The process's. Main loop only.
    static PictureWork& shared();

    // The bound covers the first bytes' room (headerSlots * headerBytes) too.
    explicit PictureWork(std::int64_t bound = defaultBound, std::int64_t headerBytes = defaultHeaderBytes);
    ~PictureWork();
    PictureWork(const PictureWork&) = delete;
    PictureWork& operator=(const PictureWork&) = delete;

    // Cancelling or dropping the token while the ask waits drops it.
    [[nodiscard]] Cancellable ask(std::int64_t bytes, Granted granted);
    // headerBytes() of a picture's first bytes; waits only behind other pictures' first bytes.
    [[nodiscard]] Cancellable askHeader(Granted granted);

    std::int64_t bound() const { return bound_; }
    std::int64_t headerBytes() const { return headerBytes_; }
    // Held now, and the most ever held at once.
    std::int64_t held() const;
    std::int64_t peak() const;

private:
    struct State;
    std::int64_t bound_, headerBytes_;
    std::shared_ptr<State> state_;
};

// What decoding a picture of that header within that many pixels holds besides its bytes: the
// decoder's own memory and the pixels it makes. Nothing for bytes that are whole and no picture; as
// much as any picture may take when the header did not fit in the first bytes read.
std::int64_t decodeCost(const Image::Header& header, std::int64_t pixelBudget, bool wholeBytes);

} // namespace kit
