#pragma once
// The users' recipes on the demo service: short notes each user keeps for themselves, newest first.
// A user sees and changes only their own; ids run across all users.
#include "kit/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace demo::recipes {

class Book {
public:
    // "list": the user's recipes from the offset on, at most `count`.
    kit::Value page(std::int64_t uid, std::size_t offset, std::size_t count) const;
    // The new recipe's id.
    std::string add(std::int64_t uid, const std::string& content, std::int64_t now);
    // False when the user has no recipe of that id.
    bool edit(std::int64_t uid, const std::string& id, const std::string& content, std::int64_t now);
    bool remove(std::int64_t uid, const std::string& id);

private:
    struct Recipe {
        std::string id;
        std::string content;
        std::int64_t createtime = 0;
        std::int64_t updatetime = 0;
    };
    Recipe* find(std::int64_t uid, const std::string& id);

    std::map<std::int64_t, std::vector<Recipe>> byUser_; // newest first
    std::int64_t lastId_ = 0;
};

} // namespace demo::recipes
