/*
 * Applies one validated profile field to a user and refuses anything out of range without changing
 * it. Also checks that feedback is not blank.
 */
#include "tools/demo-service/Profile.h"

#include "kit/foundation/Trim.h"
#include "kit/graphics/Utf16.h"

namespace demo::profile {
namespace {

bool within(const std::string& text, std::size_t maxLength)
{
    // Length in UTF-16 units, so a character outside the Basic Multilingual Plane counts as two.
    return kit::utf16::length(text) <= maxLength;
}

} // namespace

bool update(User& user, const std::string& field, const std::string& value, const std::optional<Picture>& uploaded)
{
    if (field == "name") {
        // Blankness is judged on the trimmed name, but the value is stored as sent, blanks
        // included.
        if (kit::trimmingBlanksAndBreaks(value).empty() || !within(value, 11))
            return false;
        user.name = value;
    } else if (field == "sex") {
        if (value != "0" && value != "1" && value != "2")
            return false;
        // Only "0", "1" or "2" reach here, so this gives 0 to 2.
        user.sex = value[0] - '0';
    } else if (field == "haunt") {
        user.haunt = value;
    } else if (field == "express") {
        if (!within(value, 36))
            return false;
        user.express = value;
    } else if (field == "intro") {
        if (!within(value, 200))
            return false;
        user.intro = value;
    } else if (field == "portrait") {
        if (!uploaded)
            return false;
        user.portrait = *uploaded;
    } else {
        return false;
    }
    return true;
}

bool acceptsFeedback(const std::string& content)
{
    return !kit::trimmingBlanksAndBreaks(content).empty();
}

} // namespace demo::profile
