#pragma once
// Reading contacts from vCard text as phones export it (versions 2.1, 3.0 and 4.0): the formatted
// name (FN), the structured name (N) and every telephone number (TEL), with folded lines,
// quoted-printable values, escapes, groups and parameters. The text is UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Contact {
    std::string compositeName; // FN, else formed from N as a phone forms it
    std::string lastName; // N, family part
    std::string firstName; // N, given part
    std::vector<std::string> phones; // in the order written, a tel URI's scheme taken off
    bool operator==(const Contact&) const = default;
};

// Every card between BEGIN:VCARD and END:VCARD, in order (a card cut off at the end still counts).
// Lines outside cards and properties other than FN, N and TEL are skipped.
std::vector<Contact> parseVCards(std::string_view text);

} // namespace kit
