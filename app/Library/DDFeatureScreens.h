#pragma once
// Screens that Library opens but a feature owns: the feature registers each one by name on the
// storyboard below (kit::Storyboard), and Library asks for it by that name, so Library never
// includes a feature. Lower features open the higher ones' screens (and the share sheet) the same
// way. Until the feature has registered, asking gives none.
#include "kit/foundation/ValueFwd.h"
#include "kit/services/Share.h"

#include <functional>
#include <memory>
#include <string>

class TLHomeActivityModel;

namespace kit {
class View;
class ViewController;
} // namespace kit

// What a user card offers Library: made by name, it is given its user's id before its view loads.
class DDUserCardScreen {
public:
    virtual ~DDUserCardScreen() = default;
    // The id as the caller holds it (a number or a decimal text), kept unchanged.
    virtual void setUid(const kit::Value& uid) = 0;
};

// What the report form offers: made by name, it is given the question's id before it shows.
class DDReportScreen {
public:
    virtual ~DDReportScreen() = default;
    // The id as the caller holds it (a number or a decimal text), kept unchanged.
    virtual void setQid(const kit::Value& qid) = 0;
};

// What the activity page offers: made by name, it is given its activity before its view loads.
class DDActivityScreen {
public:
    virtual ~DDActivityScreen() = default;
    virtual void setActivityModel(std::shared_ptr<TLHomeActivityModel> model) = 0;
};

namespace DDFeatureScreens {

inline constexpr const char* kStoryboard = "Features";
inline constexpr const char* kLogin = "TLLoginViewController";
inline constexpr const char* kUserCard = "DDNormalUserCardController"; // must be a DDUserCardScreen
inline constexpr const char* kReport = "DDReportController"; // must be a DDReportScreen
inline constexpr const char* kFollowCrop = "DDFollowCropController";
inline constexpr const char* kActivity = "DDActivityWebViewController"; // must be a DDActivityScreen

// A new sign-in landing.
std::shared_ptr<kit::ViewController> loginController();
// A new card of the user with this id.
std::shared_ptr<kit::ViewController> userCardController(const kit::Value& uid);
// A new report form of the question with this id.
std::shared_ptr<kit::ViewController> reportController(const kit::Value& qid);
// A new crop picker.
std::shared_ptr<kit::ViewController> followCropController();
// A new page of this activity.
std::shared_ptr<kit::ViewController> activityController(std::shared_ptr<TLHomeActivityModel> model);

// The share sheet, shown over a view with what to share; the feature that owns it registers it.
using ShareSheet = std::function<void(
    kit::View& view, std::string content, std::string title, std::string url, kit::ShareImage image)>;
void registerShareSheet(ShareSheet sheet);
// Shows nothing until one is registered.
void showShareSheet(kit::View& view, std::string content, std::string title, std::string url, kit::ShareImage image);

} // namespace DDFeatureScreens
