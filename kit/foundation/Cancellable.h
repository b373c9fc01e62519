#pragma once
// The one token every async start hands back (a request, an upload, a subscription, a timer, work
// posted to the main loop): cancel() or destroying it stops the work, and its callbacks never run
// afterwards. Safe to outlive what it cancels. detach() lets the work run to its end instead, for
// the few places that mean it.
#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel);
    // For work whose state the token can watch: once `work` is gone the token is spent.
    Cancellable(std::weak_ptr<const void> work, std::function<void()> cancel);
    Cancellable(Cancellable&& other) noexcept;
    Cancellable& operator=(Cancellable&& other) noexcept;
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;
    ~Cancellable();

    void cancel();
    // Gives up the right to cancel: the work runs to its end.
    void detach() { cancel_ = nullptr; }
    // False once cancelled, detached or (when it can tell) finished.
    bool holdsWork() const;

private:
    std::weak_ptr<const void> work_;
    bool watchesWork_ = false;
    std::function<void()> cancel_;
};

// Tokens held for as long as their owner lives (a screen's lifetime bag): cancelled together when it goes.
class CancellableBag {
public:
    CancellableBag() = default;
    CancellableBag(const CancellableBag&) = delete;
    CancellableBag& operator=(const CancellableBag&) = delete;
    ~CancellableBag() { cancelAll(); }

    void add(Cancellable token);
    CancellableBag& operator+=(Cancellable token)
    {
        add(std::move(token));
        return *this;
    }
    void cancelAll();

private:
    std::vector<Cancellable> tokens_;
};

} // namespace kit
