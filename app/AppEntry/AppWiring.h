// AppWiring: the composition root's installs. Every hook a module leaves for "the app" to fill is filled here, one
// function per area, so that main() and the app-level tests wire the same app (launchApp() in AppRun.h runs
// installAll() before the delegate starts). Running an install again replaces what it installed with the same.
//
// Areas, in the order installAll() runs them:
// - image service: pictures by address over the app's HTTP session.
// - messaging: the messaging core's one wiring (ATMessageCenter) at the IM channel's events and at each sign-in and
//   sign-out (ATAccountSteps), and the account refresh of the service's refresh commands.
// - conversation: the app's conversation context (the messaging core, the rows' services, forwarding, the place map
//   and location picker) handed to the conversation's way in, the call button, the hosts links trust.
// - voice: the page voice alerts show on, the length reader of downloaded voices.
// - row pages: what a tap or double tap on a row opens (text review, the voice player page, the web page of a link,
//   the media browser, the received-file page).
// - location: fixes with their city, the place map a tap on a location row opens.
// - page links: the page-link router of notice rows and template links.
// - real name: the ID-card kit's recogniser (Tesseract's simplified-Chinese model, or the answers of the JSON list
//   in QUILLORY_IDCARD_SCRIPT) and the face-liveness kit's judge (dlib's landmarks over the model file of
//   QUILLORY_FACE_MODEL or Debian's libdlib-data; the codes of QUILLORY_FACE_SCRIPT put a scripted judge in its
//   place, which the face screen names).
// - photo picker: the seeded photo library of a new sandbox and the doodle editor its edit actions open.
//
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"

#include <memory>
#include <string>
#include <vector>

class UINavigationController;
struct IDConversationContext;

namespace AppWiring {

void installAll();

void installImageService();
void installMessaging();
void installConversation();
void installVoice();
void installRowPages();
void installLocation();
void installPageLinks();
void installRealName();
void installPhotoPicker();

// The services every conversation of the app and its rows use (installConversation hands it to the router).
std::shared_ptr<const IDConversationContext> makeConversationContext();

// The media browser behind the picture and video rows, pushed with the zoom from the tapped row.
void openMediaBrowser(const std::vector<IDMediaBrowserItem>& items, std::size_t initialIndex, std::int64_t chatType,
                      std::int64_t chatId, const std::shared_ptr<UINavigationController>& navigation);

} // namespace AppWiring
