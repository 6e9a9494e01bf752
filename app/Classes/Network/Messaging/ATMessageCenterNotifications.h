// The broadcast names of the messaging core, all posted on the default centre.
#pragma once

// Gives posters and observers one shared spelling of each name, so the two sides cannot drift
// apart.
inline constexpr const char* ATMessageCenterDidReceivedMessageNoti = "ATMessageCenterDidReceivedMessageNoti";
inline constexpr const char* ATMessageCenterDidReceivedNoticeMessageNoti =
    "ATMessageCenterDidReceivedNoticeMessageNoti";
inline constexpr const char* ATMessageCenterSyncChatlistDataFinishNoti = "ATMessageCenterSyncChatlistDataFinishNoti";
inline constexpr const char* ATMessageCenterDidSendMessageCallback = "ATMessageCenterDidSendMessageCallback";
// Posted for a refresh command with page 1, after the account refresh, if set, was called.
inline constexpr const char* ATMessageCenterOfSignUpCheckedNoti = "ATMessageCenterOfSignUpCheckedNoti";
inline constexpr const char* ATMessageCenterOfAuthChecked = "ATMessageCenterOfAuthChecked";
// Posted for page 3; a task id of 42 travels as the text "42".
inline constexpr const char* ATMessageCenterOfOrderGrabbed = "ATMessageCenterOfOrderGrabbed";
inline constexpr const char* IDNotificationVoiceDownloadFinish = "IDNotificationVoiceDownloadFinish";
