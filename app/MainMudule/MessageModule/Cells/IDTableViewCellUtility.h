// IDTableViewCellUtility: which row shows a message (its class name is its reuse identifier), how tall its row is,
// the display size of pictures and videos, and the file rows' size and state texts. Class-level operations only;
// main thread (text is measured with the emoji label, cached by text and width).
//
// Row heights follow the shared row geometry (top margin P = 8, or 26 for another member's message in a group chat;
// bubble bottom 12 above the row bottom): time rows 48; tip rows 48 or taller for a tip of several lines; image and
// GIF rows display height + P + 16; video trunc(display height) + P; location 156 (174 for another member in a
// group); file 80; voice 60 / 98 / converted text + 98 (+18 for another member in a group); text by its measure;
// anything else 0.01. Images and GIFs take both sides of their display size from one rule (displaySize).
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"

#include <string>

class UITableView;

class IDTableViewCellUtility {
public:
    static std::shared_ptr<IDBaseMessageCell> dequeueReusableIDMessageCellWithMessage(const ATMessageItemPtr& message,
                                                                                      NSIndexPath indexPath,
                                                                                      UITableView& tableView);
    // The class name (and reuse identifier) of the row of a bubble message.
    static std::string cellClassNameForMessage(const ATMessageItem& message);
    // A new, unconfigured row of that class.
    static std::shared_ptr<IDBaseMessageCell> makeCell(const std::string& className);
    // A text row's quote header names its sender through the context's displayName.
    static double heightForRowWithMessage(const ATMessageItem& message, std::int64_t chatType,
                                          const IDMessageCellContext& context = IDMessageCellContext::standard());
    static std::string translateDisplayFileSize(std::int64_t bytes);
    // Nothing for an own message in a status without text.
    static std::optional<std::string> backtrackFileSendState(const ATMessageItem& message);

    // Width and height in whole points at which a picture or video shows (screen S): by default trunc(S.w x 17/25)
    // by 3/4 of that; a landscape picture wider than S.w / 2 is scaled to S.w / 2 wide, a portrait or square one
    // higher than S.h / 3 to S.h / 3 high, the other side in proportion; smaller ones keep their pixels as points.
    static CGSize displaySize(const ATMessageItem& message);
    // The size of chat text (font size, maximum width) as the text labels lay it out; cached by text and width.
    static CGSize sizeCacheWithFont(double fontSize, const std::string& text, int maxWidth);
    // The widest text of a text row: trunc(S.w - 153).
    static int maxTextWidth();
    // The text a text row shows and measures.
    static std::string displayTextOfMessage(const ATMessageItem& message);
    // The height of a tip row for a tip text.
    static double tipRowHeight(const std::string& tip);
};
