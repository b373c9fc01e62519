#pragma once
// The picture viewers' own window: clear, over the whole screen at the alert level. A viewer keeps
// itself alive in it while open (the window holds the viewer, the viewer the window), so one left
// open when the shared state goes back closes then: nothing of it is left to show, stay key or go on
// loading.
#include "kit/ui/Window.h"

#include <memory>

std::shared_ptr<kit::Window> ZDViewerWindow();
