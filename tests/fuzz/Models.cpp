// A service answer as the app reads it: the envelope taken off, then the payload and every array in
// it mapped into each answer model. Whatever maps must archive, copy and write back without loss.
#include "kit/foundation/Value.h"
#include "tests/fuzz/EveryModel.h"
#include "tests/fuzz/ModelChecks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class M> void mapEverything(const kit::Value& payload)
{
    if (auto model = TLModel::modelOfClass<M>(payload))
        checkModel(*model);
    if (!payload.is_object())
        return;
    for (const auto& [key, value] : payload.items())
        if (auto models = TLModel::modelsOfClass<M>(value))
            for (const auto& model : *models)
                checkModel(*model);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kit::Value answer = kit::Value::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return 0;
    answer.erase("errNo");
    answer.erase("errmsg");
    forEachModel([&answer]<class M>() { mapEverything<M>(answer); });
    return 0;
}
