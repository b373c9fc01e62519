/*
 * Drives the settings list from three cells built in the constructor, in a fixed order: password
 * management, about and sign-out. A tap is matched to its cell by identity. The first two cells
 * push a screen made from a storyboard onto the navigation stack. The sign-out cell asks for
 * confirmation in an action sheet, and only then does logOut send the request. On success the
 * token cookie is replaced, the user is signed out locally and the stack returns to its root.
 */
#include "app/people/Setting/TLSettingController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr const char* kLogOutTitle = "退出登录";

std::shared_ptr<kit::TableViewCell> settingRow(const std::string& caption, bool opensScreen)
{
    auto row = std::make_shared<kit::TableViewCell>();
    row->textLabel()->setText(caption);
    row->textLabel()->setFont(UIFont::customFontOfSize(15));
    row->textLabel()->setTextColor(UIColor::dd_textColorA());
    // Rows that open a screen get a disclosure arrow; the others, here only sign-out, show centred
    // text instead.
    if (opensScreen)
        row->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    else
        row->textLabel()->setTextAlignment(kit::TextAlignment::Center);
    return row;
}

} // namespace

TLSettingController::TLSettingController()
{
    // This order is the order of rows on screen, and the three handles below index into it, so the
    // two must change together.
    rows_ = {settingRow("密码管理", true), settingRow("关于", true), settingRow(kLogOutTitle, false)};
    pwdMangerCell_ = rows_[0];
    aboutCell_ = rows_[1];
    logOutCell_ = rows_[2];
}

void TLSettingController::viewDidLoad()
{
    TLStroyBoardTableViewController::viewDidLoad();
    setTitle("设置");
    tableView()->setContentInset({8, 0, 0, 0});
}

int TLSettingController::numberOfRowsInSection(kit::TableView&, int)
{
    // The section is ignored, so any section that asks gets all three rows.
    return static_cast<int>(rows_.size());
}

std::shared_ptr<kit::TableViewCell> TLSettingController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath)
{
    // at() throws on a row beyond the three cells instead of reading past the vector.
    return rows_.at(indexPath.row);
}

void TLSettingController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    TLStroyBoardTableViewController::didSelectRowAtIndexPath(tableView, indexPath);
    // Comparing raw pointers works because the table is handed back the very cell objects that
    // rows_ owns.
    auto* tapped = tableView.cellForRowAtIndexPath(indexPath).get();
    auto* stack = navigationController();
    // Sign-out does not need a navigation stack, so it is checked before the stack test that
    // guards the other two rows.
    if (tapped == logOutCell()) {
        confirmLogOut();
    } else if (tapped == pwdMangerCell() && stack) {
        // Nothing while the password manager is not registered.
        if (auto manager = kit::Storyboard::named("DDPWDManagerController").instantiateInitialViewController())
            stack->pushViewController(manager, true);
    } else if (tapped == aboutCell() && stack) {
        // The storyboard makes the about screen, as it does every screen of the mine tab.
        if (auto about = kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier("DDAboutController"))
            stack->pushViewController(about, true);
    }
}

void TLSettingController::confirmLogOut()
{
    // Only the button whose title equals kLogOutTitle signs out; the index is ignored, and "取消"
    // does nothing.
    auto confirm = kit::bindWeak(this, [](TLSettingController& self, int, const std::string& title) {
        if (title == kLogOutTitle)
            self.logOut();
    });
    DDActionSheet::initWithTitle("确认退出", confirm, "取消", kLogOutTitle, {})->show();
}

void TLSettingController::logOut()
{
    // A second confirmation while a sign-out is still in flight is dropped, so only one request
    // and one overlay run at a time.
    if (logoutRequest_.isSending())
        return;
    kit::StatusOverlay::shared().show();
    auto popToRoot = kit::bindWeak(this, [](TLSettingController& self) {
        if (auto stack = self.navigationController())
            stack->popToRootViewController(true);
    });
    // Once asked, the sign-out completes even if the screen has gone meanwhile.
    logoutRequest_.send(
        "/user/submit/logout", kit::Value::object(),
        [popToRoot](const kit::Value& payload) {
            // The signed-out device must not go on sending the old token.
            auto& cookies = DDCookieManager::sharedInstance();
            // The old token is always deleted; a new one is set only when the reply carries a
            // string "token", and otherwise the device is left with no token.
            cookies.deleteCookieWithName("token");
            auto token = payload.find("token");
            if (token != payload.end() && token->is_string())
                cookies.setCookieWithName("token", token->get<std::string>());
            kit::StatusOverlay::shared().dismiss();
            // The local sign-out comes after the cookie change and before the pop, so the root
            // screen appears for a user who is already signed out.
            DDUserManager::sharedInstance().logout();
            popToRoot();
        },
        [](const kit::Error& error) { NSError::dd_showHudTip(error); });
}

void TLSettingController::logOut(kit::Control&)
{
}
