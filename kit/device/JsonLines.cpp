/*
 * Appends and reads JSON records, one per line, in files under the data home. A single static
 * mutex serialises every append, whatever the file name. Reading takes no lock and skips lines
 * that do not parse.
 */
#include "kit/device/JsonLines.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"

#include <fstream>
#include <mutex>

namespace kit {

bool appendJsonLine(const std::string& fileName, const kit::Value& record)
{
    static std::mutex mutex;
    // One line per record even when a text holds a line break: dump() escapes it.
    std::string line = record.dump(-1, ' ', false, kit::Value::error_handler_t::replace) + '\n';
    std::lock_guard lock(mutex);
    const std::filesystem::path file = dataHome() / fileName;
    makePrivateFile(file);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!(out << line) || !out.flush()) {
        log::warn("could not write to " + fileName);
        return false;
    }
    return true;
}

std::vector<kit::Value> readJsonLines(const std::string& fileName)
{
    std::vector<kit::Value> records;
    std::ifstream in(dataHome() / fileName, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        auto record = kit::Value::parse(line, nullptr, false);
        if (!record.is_discarded())
            records.push_back(std::move(record));
    }
    return records;
}

} // namespace kit
