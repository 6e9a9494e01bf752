#include "MainMudule/MessageModule/ChatList/ATReadableText.h"

#include "MainMudule/MessageModule/Model/ATMessageTextSegments.h"

std::string ATReadableText::fromPieces(const std::string& content) {
    return ATMessageTextSegments::readableText(content);
}
