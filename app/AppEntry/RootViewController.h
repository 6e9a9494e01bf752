// The controller the app's key window starts with: the tab bar shell. makeRootViewController() is the one place
// that decides it; the application delegate installs it at launch. Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"

#include <memory>

std::shared_ptr<UIViewController> makeRootViewController();
