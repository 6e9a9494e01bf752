// The app's common confirmation alert, built on the alert-and-action-sheet package: a centred alert whose
// header is the message (16 pt, textBlackColor, wrapped by character, line spacing 6, 30 pt margins, as wide
// as the screen less 160 pt), with no actions yet. It keeps its own custom presentation (it opts out of the
// full-screen rule), a tap on the background does not close it, and it keeps 50 pt from the screen's edges.
// Main thread only.
#pragma once

#include "packages/alert/AlertSheetController.h"

std::shared_ptr<AlertSheetController> AlertSheetController_factoryCommonAlertCtl(const std::string& message);
// A button of that alert: the default style with its title in "#5B6A91", bold 16 pt.
std::shared_ptr<AlertSheetAction>
AlertSheetAction_commonAction(const std::string& title, std::function<void(AlertSheetAction&)> handler = nullptr);
