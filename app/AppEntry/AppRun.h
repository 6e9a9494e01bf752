// The steps of the app's life on the desktop, in the order main() takes them: the sandbox, the loggers, the
// service, the key window with its root, the host, and the clean end. Main thread only.
#pragma once

#include "AppEntry/EmbeddedService.h"
#include "host/HostOptions.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIWindow.h"

#include <nlohmann/json.hpp>

#include <memory>

// Makes every folder of the sandbox up front, so later writes can assume them; false (reported) when one fails.
bool prepareSandbox();
// Starts the loggers and writes the first log line.
void startLogging();
// With QUILLORY_SERVICE_HOST set the app talks to that service; otherwise the embedded fake service starts (null
// with the reason printed when it cannot). Prints which service the app uses. The caller owns the embedded service;
// closeApp stops it, so its threads never outlive the process's end (an exit() from inside a library, such as Xlib's
// on a lost display, skips main's own objects).
Result<std::unique_ptr<ATEmbeddedService>, std::string> chooseService();
// A key window of the screen's size showing `root`; the application is launched. The image service's transport is
// installed first.
std::shared_ptr<UIWindow> showInKeyWindow(const std::shared_ptr<UIViewController>& root);
class AppDelegate;
// The app as main() and the app-level tests build it: the composition root's installs (AppWiring.h), the chat
// list's and conversation's fonts made ready off the main thread (IDConversationFonts), then a new application
// delegate, installed and launched: its start-up sequence makes the key window with the tab bar shell.
// The caller owns the delegate (the application holds it weakly) until releaseApp.
std::shared_ptr<AppDelegate> launchApp(const nlohmann::json& launchOptions = nlohmann::json::object());
// The view tree goes first at the end: presented pages, the root controller, the window's views, the delegate and
// the work still queued for them, while every process-wide object they use on release still exists.
void releaseApp(std::shared_ptr<AppDelegate> delegate);
// Runs the desktop host for the window until the app ends; the process's exit code. Without a display (and without
// --screenshot, --script or --headless) it says how to run instead and returns 2.
int runHost(const std::shared_ptr<UIWindow>& window, const HostOptions& options);
// The end of the app after will-terminate: the user defaults written, the user's database closed, the embedded
// service stopped, the loggers flushed.
void closeApp();
