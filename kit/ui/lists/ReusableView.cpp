/*
 * Hands out reusable views by identifier: a waiting view of that identifier comes first, found
 * front to back, and is prepared before it is returned; otherwise the identifier's factory makes
 * one and stamps the identifier on it.
 */
#include "kit/ui/lists/ReusableView.h"

#include <algorithm>

namespace kit {

void ReuseQueue::registerFactory(const std::string& reuseIdentifier, Factory factory)
{
    // A second registration for the same identifier replaces the first factory.
    factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<ReusableView> ReuseQueue::dequeue(const std::string& reuseIdentifier)
{
    auto waiting = std::find_if(
        waiting_.begin(), waiting_.end(), [&](const auto& view) { return view->reuseIdentifier() == reuseIdentifier; });
    if (waiting != waiting_.end()) {
        auto view = *waiting;
        waiting_.erase(waiting);
        view->prepareForReuse();
        return view;
    }
    auto factory = factories_.find(reuseIdentifier);
    if (factory == factories_.end())
        return nullptr;
    auto view = factory->second();
    // A factory may return none; dequeue then returns none too.
    if (view)
        view->reuseIdentifier_ = reuseIdentifier;
    return view;
}

void ReuseQueue::enqueue(const std::shared_ptr<ReusableView>& view)
{
    // Hidden but left in the view tree, so reuse needs no new parent.
    view->setHidden(true);
    waiting_.push_back(view);
}

void ReuseQueue::remove(const ReusableView& view)
{
    std::erase_if(waiting_, [&](const auto& waiting) { return waiting.get() == &view; });
}

} // namespace kit
