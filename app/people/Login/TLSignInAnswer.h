#pragma once
// The end every sign-in path shares: the answer's "userinfo" becomes the current user, then the
// sign-in gate closes whatever is presented over the tabs and runs its pending action once.
#include "kit/foundation/ValueFwd.h"

namespace TLSignInAnswer {

// False, with nothing changed, when the answer holds no "userinfo" or one that is no real user (it
// cannot be mapped, or its uid is not above 0): such an answer is a failed sign-in, and the stack
// and the pending action stay.
bool finishWithAnswer(const kit::Value& payload);

} // namespace TLSignInAnswer
