#pragma once
// GTK on our main run loop: GTK is started once on the main thread, and its main context is
// dispatched from the run loop whenever one of its sources is ready, so GTK and WebKit callbacks
// run on the main thread between our own tasks. A helper thread only waits on GTK's file
// descriptors and posts the dispatching back to the loop; it never touches GTK itself.
#include "kit/web/WebEngine.h"

namespace kit::gtk {

// Starts GTK and the pump, its rounds posted through `post`; false when GTK cannot start (no display).
bool start(const web::PostToMain& post);

} // namespace kit::gtk
