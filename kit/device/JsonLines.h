#pragma once
// Records the simulated phone keeps for a person to read: one JSON object a line in a file under
// $TILLORA_HOME (sms-outbox.jsonl, opened-urls.jsonl, analytics.jsonl).
#include "kit/foundation/ValueFwd.h"

#include <string>
#include <vector>

namespace kit {

// Appends one line; safe from any thread. Answers false (with a warning) when it could not be written.
bool appendJsonLine(const std::string& fileName, const kit::Value& record);

// Every line that parses as JSON, in order; none when the file is missing.
std::vector<kit::Value> readJsonLines(const std::string& fileName);

} // namespace kit
