// ATChatFilesWiring: the app's hook from a tapped file row to the received-file page. The app installs it at start.
// Main thread only.
#pragma once

namespace ATChatFilesWiring {

// A tapped file message pushes an IDReceivedFilesVC for it onto the conversation's navigation stack, animated.
void install();

} // namespace ATChatFilesWiring
