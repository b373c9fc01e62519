#pragma once
// How the demo service takes the signed-in user's own edits and their feedback.
#include "tools/demo-service/Seed.h"

#include <optional>
#include <string>

namespace demo::profile {

// One field of "/user/submit/updateinfo", named by "modifies" and sent under that name: "name"
// (not blank, at most 11 characters as the app counts them), "sex" ("0", "1" or "2"), "haunt",
// "express" (at most 36), "intro" (at most 200), or "portrait" with the picture the app uploaded
// (none when the key names no upload). False, and nothing changed, for anything else.
bool update(User& user, const std::string& field, const std::string& value, const std::optional<Picture>& uploaded);

// "/user/feedback" takes any "content" that is not blank: a report is feedback naming a question.
bool acceptsFeedback(const std::string& content);

} // namespace demo::profile
