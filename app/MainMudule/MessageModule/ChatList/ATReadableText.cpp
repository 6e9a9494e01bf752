#include "MainMudule/MessageModule/ChatList/ATReadableText.h"

#include "MainMudule/MessageModule/Model/ATMessageTextPieces.h"

std::string ATReadableText::fromPieces(const std::string& content) {
    return ATMessageTextPieces::readableText(content);
}
