// A settings or data file the app finds on the device, as an update, a damaged write or a person left
// it: the user-defaults database, keys.json and device.json. Each input is written as all three and
// read back through the kit's readers, the stored records as the app takes them back.
#include "app/questions/Ask/TLAskContentModel.h"
#include "app/questions/Ask/TLAskController.h"
#include "app/questions/Home/DDHomeFeedStore.h"
#include "app/questions/Model/DDHomeModel.h"
#include "kit/device/DeviceSettings.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Settings.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// What the app keeps in user defaults, read back, written over and removed as the app does.
template <class Model> void readBack(kit::UserDefaults& defaults, const char* key)
{
    if (auto stored = defaults.get(key))
        if (auto model = TLModel::unarchive<Model>(*stored))
            defaults.set(key, model->archive());
    defaults.remove(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path home = [] {
        char folder[] = "/tmp/tillora-fuzz-settings-XXXXXX";
        setenv("TILLORA_HOME", mkdtemp(folder), 1);
        std::atexit([] { std::filesystem::remove_all(kit::dataHome()); });
        return kit::dataHome();
    }();
    const auto database = home / "defaults.sqlite";
    for (const char* leftover : {"defaults.sqlite-wal", "defaults.sqlite-shm", "defaults.sqlite.corrupt"})
        std::filesystem::remove(home / leftover);
    write(database, data, size);
    write(home / "keys.json", data, size);
    write(home / "device.json", data, size);

    {
        kit::UserDefaults defaults(database);
        readBack<DDHomeModel>(defaults, DDHomeFeedStore::kKey);
        readBack<TLAskContentModel>(defaults, TLAskController::storeKey);
    }
    kit::keySetting("qq_app_key");
    for (const char* section :
        {"system", "wechat", "qq", "sms", "camera", "location", "notifications", "photos", "addressBook"}) {
        kit::Value settings = kit::deviceSettings(section);
        for (const char* flag : {"installed", "apiSupported", "available", "canSend", "enabled", "fail"})
            kit::deviceFlag(settings, flag, true);
        for (const char* text : {"version", "picture", "authorization", "answer"})
            kit::deviceText(settings, text);
    }
    return 0;
}
