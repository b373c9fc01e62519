/*
 * Checks that every storyboard lookup the app makes succeeds after the registration run at start
 * and yields the expected class. everyAsk lists each lookup with its source file, storyboard,
 * identifier and expected class name. It adds one lookup for each row of the mine screen's row
 * groups, where the scene name is also the class name. askingFiles scans the .cpp sources under
 * app/ for calls that instantiate from a storyboard. The test requires that set of files to equal
 * the set named in the list, so a file that starts or stops asking fails the test until the list
 * follows.
 */
#include "app/Library/DDFeatureScreens.h"
#include "app/Main/MainStoryboard.h"
#include "app/discovery/DiscoveryScreens.h"
#include "app/people/Invite/DDInviteFriendController.h"
#include "app/people/Login/DDPWDManagerController.h"
#include "app/people/Mine/TLMineController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/Profile/DDMineEditInfoController.h"
#include "app/people/UserCard/DDMineCardController.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/ViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A screen some source file asks a storyboard for; no identifier asks for the initial screen.
struct Ask {
    // Relative to the app folder, with forward slashes, in the form askingFiles reports.
    std::string file; // under app/
    std::string storyboard;
    std::string identifier;
    std::string screen; // the class the app expects
};

std::vector<Ask> everyAsk()
{
    std::vector<Ask> asks = {
        {"AppDelegate.cpp", "Main", "", "DDTabBarController"},
        {"Main/DDTabBarController.cpp", "Main", "mineNav", "DDNavigationController"},
        {"Library/DDFeatureScreens.cpp", DDFeatureScreens::kStoryboard, DDFeatureScreens::kLogin,
            "TLLoginViewController"},
        {"Library/DDFeatureScreens.cpp", DDFeatureScreens::kStoryboard, DDFeatureScreens::kUserCard,
            "DDNormalUserCardController"},
        {"Library/DDFeatureScreens.cpp", DDFeatureScreens::kStoryboard, DDFeatureScreens::kReport,
            "DDReportController"},
        {"Library/DDFeatureScreens.cpp", DDFeatureScreens::kStoryboard, DDFeatureScreens::kFollowCrop,
            "DDFollowCropController"},
        {"Library/DDFeatureScreens.cpp", DDFeatureScreens::kStoryboard, DDFeatureScreens::kActivity,
            "DDActivityWebViewController"},
        {"people/Profile/DDMineEditInfoController.cpp", "Main", DDMineEditInfoController::kSceneName,
            "DDMineEditInfoController"},
        {"people/Profile/DDMineEditInfoController.cpp", "Main", "TLBoundingController", "TLBoundingController"},
        {"people/UserCard/DDMineCardController.cpp", DDMineCardController::kEditorStoryboard,
            DDMineCardController::kEditorScene, "DDMineEditInfoController"},
        {"people/Setting/TLSettingController.cpp", DDPWDManagerController::kStoryboardName, "",
            "DDPWDManagerController"},
        {"people/Mine/TLMineController.cpp", TLMineController::kStoryboard, TLMineController::kSceneName,
            "TLMineController"},
        {"people/Invite/DDInviteFriendController.cpp", "Main", DDInviteFriendController::kInvitedListIdentifier,
            "DDInvitedUserListController"},
    };
    // Each mine row opens, from the mine storyboard, a scene named like its class.
    for (const auto& group : TLMineController::rows())
        for (const auto& row : group)
            asks.push_back({"people/Mine/TLMineController.cpp", TLMineController::kStoryboard, row.scene, row.scene});
    return asks;
}

// The app's sources that ask a storyboard for a screen.
std::set<std::string> askingFiles()
{
    const std::filesystem::path app = kit::sourceFolder() / "app";
    std::set<std::string> files;
    // Walks every file under app recursively; only .cpp files are read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::stringstream text;
        // Reads the whole file into a string; a plain text search is used, since only the presence
        // of a call matters.
        text << std::ifstream(entry.path()).rdbuf();
        const std::string source = text.str();
        if (source.find("instantiateViewControllerWithIdentifier(") != std::string::npos ||
            source.find("instantiateInitialViewController(") != std::string::npos)
            files.insert(entry.path().lexically_relative(app).generic_string());
    }
    return files;
}

} // namespace

// Every screen the app asks a storyboard for is there after the registration the program runs at
// start, and is the screen the asker expects.
TEST(MainStoryboard, EveryScreenTheAppAsksForIsRegistered)
{
    // A scene registered only by some other call would not be found here.
    registerMainStoryboard();
    registerPeopleScreens();
    registerDiscoveryScreens();
    const std::vector<Ask> asks = everyAsk();
    std::set<std::string> listed;
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.file + ": " + ask.storyboard + " / " + ask.identifier);
        listed.insert(ask.file);
        const auto storyboard = kit::Storyboard::named(ask.storyboard);
        auto screen = ask.identifier.empty() ? storyboard.instantiateInitialViewController()
                                             : storyboard.instantiateViewControllerWithIdentifier(ask.identifier);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->className(), ask.screen);
    }
    // A file that starts asking must have its asks in the list above.
    EXPECT_EQ(askingFiles(), listed);
}
