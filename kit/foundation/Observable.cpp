/*
 * Implements the move-only cancellation token: it owns at most one cancel function and runs it at
 * most once, on cancel, destruction or being overwritten by a move.
 */
#include "kit/foundation/Observable.h"

namespace kit {

ObservationToken::ObservationToken(std::function<void()> cancel)
    : cancel_(std::move(cancel))
{
}

ObservationToken::ObservationToken(ObservationToken&& other) noexcept
    : cancel_(std::exchange(other.cancel_, nullptr))
{
}

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept
{
    if (this != &other) {
        cancel();
        cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
}

ObservationToken::~ObservationToken()
{
    cancel();
}

void ObservationToken::cancel()
{
    // Emptying the token before running means a cancel function that re-enters cancel does
    // nothing.
    if (auto cancel = std::exchange(cancel_, nullptr))
        cancel();
}

} // namespace kit
