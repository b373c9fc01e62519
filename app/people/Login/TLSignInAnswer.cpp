/*
 * Maps a sign-in answer's "userinfo" to a DDUser. Only a user with a uid above 0 becomes the
 * current user, and that happens before the login-finished block runs.
 */
#include "app/people/Login/TLSignInAnswer.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "kit/foundation/Value.h"

namespace TLSignInAnswer {

bool finishWithAnswer(const kit::Value& payload)
{
    auto found = payload.find("userinfo");
    auto user = found == payload.end() ? nullptr : TLModel::modelOfClass<DDUser>(*found);
    if (!user || user->uid() <= 0)
        return false;
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserKovWithUser(std::move(user));
    users.callLoginFinishBLock();
    return true;
}

} // namespace TLSignInAnswer
