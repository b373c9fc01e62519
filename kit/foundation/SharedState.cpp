#include "kit/foundation/SharedState.h"

#include <vector>

namespace kit {
namespace {

using Resets = std::vector<std::function<void()>>;

Resets& resets(ResetStage stage)
{
    static auto* stages = new Resets[2]; // reached until the process ends
    return stages[static_cast<int>(stage)];
}

void runLatestFirst(Resets& list)
{
    // A reset may make another shared instance, which registers: index, not iterators.
    for (auto i = list.size(); i-- > 0;)
        list[i]();
}

} // namespace

void onSharedStateReset(std::function<void()> reset, ResetStage stage)
{
    resets(stage).push_back(std::move(reset));
}

void resetSharedState()
{
    runLatestFirst(resets(ResetStage::LeftWork));
    runLatestFirst(resets(ResetStage::Instances));
}

} // namespace kit
