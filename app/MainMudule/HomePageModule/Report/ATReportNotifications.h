// The three broadcasts with which the report screens reload each other, each posted without an object on the main
// thread: a report saved (the home tab, the owner list and every report list reload), a report confirmed on its
// detail (every report list), an objection saved (every report list and the report detail).
#pragma once

inline constexpr const char* ATPageRefreshOfRecommandCreateNoti = "ATPageRefreshOfRecommandCreateNoti";
inline constexpr const char* ATPageRefreshOfRecommandConfirmNoti = "ATPageRefreshOfRecommandConfirmNoti";
inline constexpr const char* ATPageRefreshOfRecommandQuestionNoti = "ATPageRefreshOfRecommandQuestionNoti";
