/*
 * Keeps each user's recipes in a vector, newest at the front. Every lookup goes through the user's
 * own vector, so one user's ids are never found for another. Ids come from one counter shared by
 * all users.
 */
#include "tools/demo-service/Recipes.h"

#include <algorithm>

namespace demo::recipes {

kit::Value Book::page(std::int64_t uid, std::size_t offset, std::size_t count) const
{
    kit::Value list = kit::Value::array();
    auto found = byUser_.find(uid);
    if (found == byUser_.end())
        return {{"list", std::move(list)}};
    const auto& recipes = found->second;
    // An offset at or past the end gives an empty list. The three empty fields are sent with every
    // recipe.
    for (std::size_t i = offset; i < recipes.size() && i < offset + count; ++i) {
        const Recipe& recipe = recipes[i];
        list.push_back({{"id", recipe.id}, {"uid", std::to_string(uid)}, {"content", recipe.content},
            {"createtime", std::to_string(recipe.createtime)}, {"updatetime", std::to_string(recipe.updatetime)},
            {"fangan", ""}, {"yiju", ""}, {"zhengzhuang", ""}});
    }
    return {{"list", std::move(list)}};
}

std::string Book::add(std::int64_t uid, const std::string& content, std::int64_t now)
{
    auto& recipes = byUser_[uid];
    // Inserting at the front keeps newest first. The first recipe ever added gets id "1" and the
    // next gets "2", whoever adds it.
    recipes.insert(recipes.begin(), Recipe{std::to_string(++lastId_), content, now, now});
    return recipes.front().id;
}

bool Book::edit(std::int64_t uid, const std::string& id, const std::string& content, std::int64_t now)
{
    Recipe* recipe = find(uid, id);
    if (!recipe)
        return false;
    recipe->content = content;
    // Only updatetime changes; the recipe keeps its place in the list.
    recipe->updatetime = now;
    return true;
}

bool Book::remove(std::int64_t uid, const std::string& id)
{
    Recipe* recipe = find(uid, id);
    if (!recipe)
        return false;
    auto& recipes = byUser_[uid];
    // The pointer from find lies in this vector, so its distance from data() is its index.
    recipes.erase(recipes.begin() + (recipe - recipes.data()));
    return true;
}

Book::Recipe* Book::find(std::int64_t uid, const std::string& id)
{
    auto found = byUser_.find(uid);
    if (found == byUser_.end())
        return nullptr;
    auto& recipes = found->second;
    auto recipe = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.id == id; });
    return recipe == recipes.end() ? nullptr : &*recipe;
}

} // namespace demo::recipes
