#pragma once
// The seed's pictures, drawn on first request and kept: a coloured card with the picture's text
// (a crop's name, the first character of a user's name, an activity's title), as JPEG.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

class Pictures {
public:
    explicit Pictures(std::map<std::string, std::string> labels);

    // For "/img/<name>.jpg": the full picture of a known name, or its thumbnail for "<name>_t".
    std::optional<std::string> jpeg(const std::string& name);

private:
    std::map<std::string, std::string> labels_;
    std::mutex mutex_;
    std::map<std::string, std::string> drawn_;
};

} // namespace demo
