#pragma once
// Reading contacts from vCard 3.0 text: the formatted name (FN), the structured name (N) and every
// telephone number (TEL), with folded lines, escapes, groups and parameters.
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Contact {
    std::string compositeName; // FN
    std::string lastName; // N, family part
    std::string firstName; // N, given part
    std::vector<std::string> phones; // in the order written
    bool operator==(const Contact&) const = default;
};

// Every card between BEGIN:VCARD and END:VCARD, in order (a card cut off at the end still counts).
// Lines outside cards and properties other than FN, N and TEL are skipped.
std::vector<Contact> parseVCards(std::string_view text);

} // namespace kit
