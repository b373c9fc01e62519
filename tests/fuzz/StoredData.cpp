// A record the app kept on the device (the home feed in user defaults, drafts), read back after an
// update or a damaged write: whatever each model takes back must archive again to the same model.
#include "kit/foundation/Value.h"
#include "tests/fuzz/EveryModel.h"
#include "tests/fuzz/ModelChecks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kit::Value stored = kit::Value::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (stored.is_discarded())
        return 0;
    forEachModel([&stored]<class M>() {
        if (auto model = TLModel::unarchive<M>(stored))
            checkModel(*model);
    });
    return 0;
}
