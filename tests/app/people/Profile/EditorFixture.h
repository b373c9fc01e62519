/*
 * Builds the profile editor tests around shared singletons. Construction points the storage
 * endpoint at the fake service, writes a keys file, answers updates with success and registers the
 * main storyboard. SetUp shows the stack and counts user announcements, and open pushes the editor
 * and zeroes that count. tapRow and submit drive the editor, and waitForUpdates blocks until a
 * given number of updates has been answered and handled. The destructor clears the shared user so
 * no test inherits one.
 */
#pragma once
// The profile editor pushed on a stack in a headless phone, with a signed-in user, against the fake
// service (which also keeps the uploaded avatars).
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/Profile/DDInputController.h"
#include "app/people/Profile/DDMineEditInfoController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/TableViewCell.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <fstream>
#include <string>

class EditorFixture : public ServiceScreenFixture {
protected:
    // Update path used by the default answer, the waits and lastUpdate.
    static constexpr const char* kUpdate = "/user/submit/updateinfo";
    // A body tests can install on kUpdate to make the service refuse; its errNo is not 0.
    static constexpr const char* kRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

    EditorFixture()
    {
        setenv("TILLORA_OSS_ENDPOINT", service.baseURL().c_str(), 1);
        // Written to the data home before any editor opens, so the upload code finds keys while
        // its endpoint points at the fake service set just above.
        std::ofstream(kit::dataHome() / "keys.json")
            << R"({"oss_access_key_id":"LTAI0123456789AB","oss_access_key_secret":"abcdefghijklmnopqrstuvwxyz0123"})";
        service.answerJSON(kUpdate, R"({"errNo":0})");
        registerMainStoryboard();
    }

    // Clearing the singleton manager's user keeps one test's signed-in record from leaking into
    // the next.
    ~EditorFixture() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(stack);
        // The token has to live for the whole test, or the counting stops.
        announcements = DDUserManager::sharedInstance().observeUser([this](const auto&) { ++announced; });
    }

    static std::shared_ptr<DDUser> signIn(kit::Value fields)
    {
        kit::Value user = {{"id", "41"}, {"name", "老王"}};
        // The given fields overwrite or extend the default id 41 and name; anything that is not an
        // object leaves the defaults alone.
        if (fields.is_object())
            user.update(fields);
        auto record = TLModel::modelOfClass<DDUser>(user);
        DDUserManager::sharedInstance().triggerUserKovWithUser(record);
        return record;
    }

    std::shared_ptr<DDMineEditInfoController> open()
    {
        editor = DDMineEditInfoController::editController();
        stack->pushViewController(editor, false);
        settle();
        // Zeroed after settling, so only announcements caused by the test's own actions are
        // counted.
        announced = 0;
        return editor;
    }

    void tapRow(int section, int row)
    {
        auto cell = editor->tableView()->cellForRowAtIndexPath({section, row});
        // A missing cell fails the test and returns from this helper without tapping.
        ASSERT_TRUE(cell) << section << "," << row;
        kit::testing::tap(*cell);
        settle();
    }

    // Null when the top of the stack is not an input screen.
    DDInputController* input() const { return dynamic_cast<DDInputController*>(stack->topViewController()); }
    static void submit() { kit::testing::tap(*findOnScreen("提交")); }

    // Waits until the service answered the n-th update and the editor took the answer in.
    void waitForUpdates(std::size_t count)
    {
        // Two stages, each bounded by the shared guard: first the service must have answered count
        // updates, then the overlay must show a result mark instead of the spinner, which shows
        // the editor took the answer in.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered(kUpdate) >= count; }, tillora::test::kExchangeGuardSeconds))
            << "update " << count << " answered";
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return overlay().isVisible() && overlay().mark() != kit::StatusOverlay::Mark::Spinner; },
            tillora::test::kExchangeGuardSeconds))
            << "the editor's tip on update " << count;
        settle();
    }

    std::vector<std::pair<std::string, std::string>> lastUpdate() const
    {
        auto sent = service.lastRequest(kUpdate);
        // Empty when no update has been sent yet.
        return sent ? sent->form : std::vector<std::pair<std::string, std::string>>{};
    }

    static kit::StatusOverlay& overlay() { return kit::StatusOverlay::shared(); }
    static const std::shared_ptr<DDUser>& user() { return DDUserManager::sharedInstance().user(); }

    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<DDMineEditInfoController> editor;
    kit::ObservationToken announcements;
    int announced = 0;
};
