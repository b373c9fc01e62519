#pragma once
// The engine's copy of kit's CookieStore, so pages carry the cookies the app's requests carry.
#include "kit/foundation/Cancellable.h"
#include "kit/web/WebEngine.h"

#include <functional>

namespace kit::web {

// Brings the engine's cookies in step with the store (added, replaced, removed since the last
// copy), then runs `then` on the main loop. From then on, changes to the store are copied as they
// come. Main thread only.
[[nodiscard]] Cancellable mirrorCookies(Engine& engine, std::function<void()> then);

} // namespace kit::web
