#pragma once
// How the simulated phone behaves: sections of $TILLORA_HOME/device.json, e.g.
// {"location": {"lat": 34.75, "lon": 113.62, "province": "河南省", "district": "郑州市"}, "camera": {...}}.
// Read at every call, so a person can change the phone while the app runs.
#include "kit/foundation/ValueFwd.h"

#include <string>
#include <string_view>

namespace kit {

// The object under `section`; an empty object when the file, the section or a sound file is missing
// (a malformed file logs a warning).
kit::Value deviceSettings(std::string_view section);

// Typed reads of one entry of a section; the fallback when it is missing or of another kind.
bool deviceFlag(const kit::Value& section, const char* key, bool fallback);
std::string deviceText(const kit::Value& section, const char* key, std::string_view fallback = {});

} // namespace kit
