// ATMessageDigest: the one-line stand-in of a message shown where its body does not fit (chat-list rows, notices).
#pragma once

#include <string>

struct ATMessageItem;

// Text and tip messages give their content as stored; the other kinds their bracketed label ("[图片]", "[语音]"...);
// an unknown kind "未解析的消息类型".
std::string ATMessageTypeDigest(const ATMessageItem& message);
