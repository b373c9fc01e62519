#include "kit/foundation/SharedState.h"

#include <vector>

namespace kit {
namespace {

std::vector<std::function<void()>>& resets()
{
    static auto* list = new std::vector<std::function<void()>>; // reached until the process ends
    return *list;
}

} // namespace

void onSharedStateReset(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

void resetSharedState()
{
    auto& list = resets();
    // A reset may make another shared instance, which registers: index, not iterators.
    for (auto i = list.size(); i-- > 0;)
        list[i]();
}

} // namespace kit
