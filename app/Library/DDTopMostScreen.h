#pragma once
// The screen in front: the key window's root screen followed through the chain of presented screens,
// a tab bar controller standing for its selected screen and a navigation controller for its top
// screen. None without a key window or root screen.
#include "kit/ui/controllers/ViewController.h"

#include <memory>

std::shared_ptr<kit::ViewController> DDTopMostScreen();
