#pragma once
// Screens that Library opens but a feature owns: the feature registers each one by name on the
// storyboard below (kit::Storyboard), and Library asks for it by that name, so Library never
// includes a feature. Until the feature has registered, asking gives none.
#include "kit/foundation/ValueFwd.h"

#include <memory>

namespace kit {
class ViewController;
}

// What a user card offers Library: made by name, it is given its user's id before its view loads.
class DDUserCardScreen {
public:
    virtual ~DDUserCardScreen() = default;
    // The id as the caller holds it (a number or a decimal text), kept unchanged.
    virtual void setUid(const kit::Value& uid) = 0;
};

namespace DDFeatureScreens {

inline constexpr const char* kStoryboard = "Features";
inline constexpr const char* kLogin = "TLLoginViewController";
inline constexpr const char* kUserCard = "DDNormalUserCardController"; // must be a DDUserCardScreen

// A new sign-in landing.
std::shared_ptr<kit::ViewController> loginController();
// A new card of the user with this id.
std::shared_ptr<kit::ViewController> userCardController(const kit::Value& uid);

} // namespace DDFeatureScreens
