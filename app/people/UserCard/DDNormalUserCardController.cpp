/*
 * Shows any user's card by a stored id. viewDidLoad wires the list and follow buttons and starts
 * loadUserinfo; userinfoArrived turns the payload into the card's record. A follow tap builds a
 * block for the sign-in gate that sends follow or unfollow through follow_, and followDone updates
 * the shown record's follow state and fan count locally. The list rows use the stored id, so they
 * work before the record loads.
 */
#include "app/people/UserCard/DDNormalUserCardController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/List/DDBaseQuestionListController.h"
#include "app/questions/List/DDMyReplyController.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* kNoSuchUser = "用户不存在";

// The leading integer of a count text; 0 when there is none.
std::int64_t countValue(const std::string& text)
{
    // from_chars leaves value untouched when it fails or overflows, so "12abc" gives 12, while "",
    // "abc" or a leading space or '+' give 0.
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::shared_ptr<DDNormalUserCardController> DDNormalUserCardController::initWithUid(const kit::Value& uid)
{
    auto card = std::make_shared<DDNormalUserCardController>();
    card->setUid(uid);
    return card;
}

DDNormalUserCardController::DDNormalUserCardController() : uid_(std::make_unique<kit::Value>())
{
}

DDNormalUserCardController::~DDNormalUserCardController() = default;

void DDNormalUserCardController::setUid(const kit::Value& uid)
{
    *uid_ = uid;
}

bool DDNormalUserCardController::hasUid() const
{
    // A number counts as an id even when it is 0; a text counts only when it is not empty;
    // anything else is no id.
    return uid_->is_number() || (uid_->is_string() && !uid_->get<std::string>().empty());
}

void DDNormalUserCardController::viewDidLoad()
{
    // The base builds the buttons used below, so it must run first.
    DDUserCardController::viewDidLoad();
    UIButton::dd_addTarget(*goAnswerListBtn(), kit::weakCallback(this, &DDNormalUserCardController::answerListAction));
    UIButton::dd_addTarget(*goAskListBtn(), kit::weakCallback(this, &DDNormalUserCardController::askListAction));
    loadUserinfo();
    UIButton::dd_addTarget(*followBtn(), kit::weakCallback(this, &DDNormalUserCardController::followAction));
}

// Loading -----------------------------------------------------------------------------------------

void DDNormalUserCardController::loadUserinfo()
{
    // Without an id no request goes out, and the record stays null, so the base keeps follow and
    // share disabled.
    if (!hasUid()) {
        kit::StatusOverlay::shared().showError(kNoSuchUser);
        return;
    }
    showLoading(true);
    // The request is tied to lifetime(), and both of its callbacks are bound weakly to the card.
    lifetime() += DDNetManager::requestWithPath("/user/expertinfo", kit::Value{{"uid", *uid_}},
        kit::weakCallback(this, &DDNormalUserCardController::userinfoArrived),
        kit::bindWeak(this, [](DDNormalUserCardController& self, const kit::Error& error) {
            self.showLoading(false);
            NSError::dd_showHudTip(error);
        }));
}

void DDNormalUserCardController::userinfoArrived(const kit::Value& payload)
{
    // A payload that is not an object, or that has no "userinfo", gives a null user, as does a
    // model that fails to build.
    const auto found = payload.is_object() ? payload.find("userinfo") : payload.end();
    auto user = found != payload.end() ? TLModel::modelOfClass<DDUser>(*found) : nullptr;
    // Set even when null, so that follow and share end up disabled after a failed parse.
    setUser(user);
    // The loading state shows what it hid when it ends, so the table is hidden after it.
    showLoading(false);
    if (!user) {
        tableView()->setHidden(true);
        kit::StatusOverlay::shared().showError("本地数据解析失败!");
    }
}

// Following ---------------------------------------------------------------------------------------

void DDNormalUserCardController::followAction()
{
    // Without a shown record nothing reaches the gate; with one, the gate runs the returned block
    // with the signed-in user.
    if (auto shown = user())
        DDUserManager::sharedInstance().operationAfterLoginWithUserBlock(followSender(shown));
}

std::function<void(const std::shared_ptr<DDUser>&)> DDNormalUserCardController::followSender(
    const std::shared_ptr<DDUser>& shown)
{
    auto started = kit::bindWeak(this, [](DDNormalUserCardController& self) { self.followBtn()->setEnabled(false); });
    auto done = kit::bindWeak(this, [](DDNormalUserCardController& self, bool followed) { self.followDone(followed); });
    auto failed = kit::bindWeak(this, [](DDNormalUserCardController& self) { self.followBtn()->setEnabled(true); });
    // The user asked for it: held at the gate, it goes after the sign-in even when the card has been
    // left by then, and touches the card only while it is there.
    return [follow = follow_, shown, started, done, failed](const std::shared_ptr<DDUser>& viewer) mutable {
        // Nobody signed in after all, or the card of oneself.
        if (!viewer || viewer->uid() == shown->uid())
            return;
        // Follow or unfollow is decided when the block runs, from the shown record's state at that
        // moment.
        const bool unfollow = shown->followed;
        // started runs only when send reports true, so the button is disabled only for a request
        // actually sent.
        if (follow.send(
                unfollow ? "/friends/submit/unfollow" : "/friends/submit/follow", kit::Value{{"uid", shown->uid()}},
                [done, unfollow](const kit::Value&) { done(!unfollow); },
                [failed](const kit::Error& error) {
                    // The error tip shows even when the card has gone; failed re-enables the
                    // button only while the card is there.
                    NSError::dd_showHudTip(error);
                    failed();
                }))
            started();
    };
}

void DDNormalUserCardController::followDone(bool followed)
{
    // Re-enabled before the record check, so the button never stays disabled.
    followBtn()->setEnabled(true);
    auto shown = user();
    if (!shown)
        return;
    shown->followed = followed;
    // A count the service had not caught up with never goes below nobody.
    const std::int64_t fans = std::max<std::int64_t>(0, countValue(shown->fanscount) + (followed ? 1 : -1));
    shown->fanscount = std::to_string(fans);
    // setUser redraws the cover and rows from the changed record.
    setUser(shown);
}

// The user's lists ----------------------------------------------------------------------------------

void DDNormalUserCardController::answerListAction()
{
    auto stack = navigationController();
    // Uses the id the card was given, not the loaded record.
    if (stack && hasUid())
        stack->pushViewController(DDUserReplyListController::initWithUid(*uid_), true);
}

void DDNormalUserCardController::askListAction()
{
    auto stack = navigationController();
    if (stack && hasUid())
        stack->pushViewController(DDUserQuestionListController::initWithUid(*uid_, "他的提问"), true);
}
