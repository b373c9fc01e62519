#pragma once
// Storyboards as code: screen factories registered under a storyboard's name and an identifier,
// one of them named as the storyboard's initial screen. Registration is process-wide.
#include <functional>
#include <memory>
#include <string>

namespace kit {

class ViewController;

class Storyboard {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    // A later registration under the same names replaces the earlier one.
    static void registerFactory(const std::string& storyboard, const std::string& identifier, Factory factory);
    static void setInitialViewController(const std::string& storyboard, const std::string& identifier);
    static Storyboard named(const std::string& name);

    // A new screen each call; none for an identifier nobody registered.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier) const;
    std::shared_ptr<ViewController> instantiateInitialViewController() const;

private:
    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

} // namespace kit
