#include "kit/foundation/Cancellable.h"

#include <utility>

namespace kit {

Cancellable::Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel))
{
}

Cancellable::Cancellable(std::weak_ptr<const void> work, std::function<void()> cancel)
    : work_(std::move(work)), watchesWork_(true), cancel_(std::move(cancel))
{
}

Cancellable::Cancellable(Cancellable&& other) noexcept
    : work_(std::move(other.work_)), watchesWork_(other.watchesWork_), cancel_(std::exchange(other.cancel_, nullptr))
{
}

Cancellable& Cancellable::operator=(Cancellable&& other) noexcept
{
    if (this != &other) {
        cancel();
        work_ = std::move(other.work_);
        watchesWork_ = other.watchesWork_;
        cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
}

Cancellable::~Cancellable()
{
    cancel();
}

void Cancellable::cancel()
{
    auto cancel = std::exchange(cancel_, nullptr);
    if (cancel && !(watchesWork_ && work_.expired()))
        cancel();
}

bool Cancellable::holdsWork() const
{
    return cancel_ && !(watchesWork_ && work_.expired());
}

void CancellableBag::add(Cancellable token)
{
    // Drop spent tokens so that a long-lived owner's bag does not grow with every request.
    std::erase_if(tokens_, [](const Cancellable& held) { return !held.holdsWork(); });
    if (token.holdsWork())
        tokens_.push_back(std::move(token));
}

void CancellableBag::cancelAll()
{
    // A cancel may start or end other work that touches this bag: empty it first.
    auto tokens = std::exchange(tokens_, {});
    for (auto& token : tokens)
        token.cancel();
}

} // namespace kit
