/*
 * Keeps one process-wide map from storyboard name to its factories and initial identifier.
 * Registration writes into the map and creates a board on first use. A Storyboard value holds only
 * a name and looks it up again at each instantiation, and lookups never create boards.
 */
#include "kit/ui/controllers/Storyboard.h"

#include "kit/foundation/SharedState.h"

#include <map>

namespace kit {
namespace {

struct Board {
    std::map<std::string, Storyboard::Factory> factories;
    std::string initial;
};

// Process-wide and never destroyed. The app registers its screens at launch (a test in its own
// set-up), none from static initialisers, so a reset empties it.
std::map<std::string, Board>& boards()
{
    // Held through a pointer, so the map has no destructor to run at exit.
    static auto* all = new std::map<std::string, Board>;
    static auto& registered = resetting(*all);
    return registered;
}

} // namespace

void Storyboard::registerFactory(const std::string& storyboard, const std::string& identifier, Factory factory)
{
    boards()[storyboard].factories[identifier] = std::move(factory);
}

void Storyboard::setInitialViewController(const std::string& storyboard, const std::string& identifier)
{
    boards()[storyboard].initial = identifier;
}

Storyboard Storyboard::named(const std::string& name)
{
    return Storyboard(name);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier) const
{
    auto board = boards().find(name_);
    if (board == boards().end())
        return nullptr;
    auto factory = board->second.factories.find(identifier);
    // An empty factory also gives null.
    if (factory == board->second.factories.end() || !factory->second)
        return nullptr;
    return factory->second();
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const
{
    auto board = boards().find(name_);
    // Otherwise the result is whatever the board's initial identifier finds, null included.
    return board == boards().end() ? nullptr : instantiateViewControllerWithIdentifier(board->second.initial);
}

} // namespace kit
