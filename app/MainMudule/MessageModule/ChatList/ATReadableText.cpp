/*
 * Passes content unchanged to ATMessageTextSegments::readableText and returns its answer.
 */
#include "MainMudule/MessageModule/ChatList/ATReadableText.h"

#include "Classes/Model/ATMessageTextSegments.h"

std::string ATReadableText::fromPieces(const std::string& content) {
    return ATMessageTextSegments::readableText(content);
}
