#pragma once
// The finder (kit/ui/Find.h), under the name tests know it by.
#include "kit/ui/Find.h"

namespace kit::testing {

using kit::allViews;
using kit::findView;
using kit::findViewByName;
using kit::findViewByText;
using kit::findViews;
using kit::isVisible;
using kit::Visibility;
using kit::visibleRect;

} // namespace kit::testing
