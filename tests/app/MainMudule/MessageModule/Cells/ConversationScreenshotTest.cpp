// A conversation made of one row of each type, own and other, rendered with Pango into a PNG for a person to look at.
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContext.h"
#include "MainMudule/MessageModule/Cells/IDOtherBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The assertions cover only that a picture was written and that each message got a row. A wrong
// layout still passes and has to be noticed by eye.
TEST(ConversationScreenshot, EveryRowTypeOwnAndOther) {
    // Declared first, so measuring the heights and drawing the rows both use the same text engine.
    ScopedTextEngine engine{TextEngine::pango()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    auto context = std::make_shared<IDMessageCellContext>();
    // The dictionary and the face provider are static state of MLEmojiLabel, shared with other
    // tests in the process; they are put back at the end.
    MLEmojiLabel::setEmojiDictionary({{"[微笑]", "微笑"}});
    MLEmojiLabel::setFaceImageProvider(
        [](const std::string&) { return UIImage_imageWithColor(UIColor_colorWithHex(0xFFC83D), CGSizeMake(20, 20)); });
    // Every image is a flat 40 by 30 colour whatever size the message states, so nothing has to be
    // loaded. Type 8 gets its own colour to tell it from the other images.
    context->imageCache = [](const ATMessageItem& m) {
        return UIImage_imageWithColor(UIColor_colorWithHex(m.msgType == 8 ? 0x3B5B7A : 0x7FB77E), CGSizeMake(40, 30));
    };
    context->displayName = [](std::int64_t, std::int64_t) { return std::string("王师傅"); };

    std::vector<std::shared_ptr<ATMessageItem>> messages;
    // `more` runs after the common fields are set, so a row can override them. The guid comes from
    // the list's size: the time row is already in it, so the first row added here is "row1".
    auto add = [&](std::uint64_t type, bool mine, const std::string& content, auto&& more) {
        auto m = std::make_shared<ATMessageItem>();
        m->msgType = type;
        m->isMyMsg = mine;
        m->content = content;
        m->guid = "row" + std::to_string(messages.size());
        more(*m);
        messages.push_back(m);
    };
    auto none = [](ATMessageItem&) {};
    auto timeRow = std::make_shared<ATMessageItem>();
    // The time row is set up by category instead of message type, so it is built by hand and not
    // through `add`.
    timeRow->setCategoryType(1);
    timeRow->date = clock.wallNow() - 60;
    messages.push_back(timeRow);
    add(0, false, "你好[微笑] 明天来看瓷砖吗？电话 138 0013 8000，网址 www.example.com", none);
    // One string holds the quoted message as JSON, then the characters .^| and then the reply's
    // own text.
    add(0, true, R"({"type":"9","uid":"5","id":"1","time":"1700000000","msg":"明天来看瓷砖吗？"}.^|好的，上午十点到 👍)",
        none);
    // One landscape and one portrait size, so both image shapes appear.
    add(3, false, "", [](ATMessageItem& m) { m.width = 1200, m.height = 800; });
    add(3, true, "", [](ATMessageItem& m) { m.width = 600, m.height = 800, m.status = 2; });
    const std::string gifPath = (std::filesystem::temp_directory_path() / "message-rows-face.gif").string();
    {
        auto bytes = twoFrameGif();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a cell can read it.
        std::ofstream(gifPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    add(3, true, "", [&](ATMessageItem& m) {
        m.filename = "face.gif", m.width = 200, m.height = 200;
        m.setFilepath(gifPath);
    });
    add(8, false, "", [](ATMessageItem& m) { m.width = 540, m.height = 960; });
    add(4, true, "建材城东门", [](ATMessageItem& m) { m.filename = "朝阳区建材路 18 号", m.longitude = 116.4; });
    add(4, false, "装修工地", [](ATMessageItem& m) { m.filename = "海淀区学院路 3 号"; });
    // The sizes are in bytes: 245760 is 240 KB, and 3145728 in the next row is 3 MB.
    add(6, false, "", [](ATMessageItem& m) { m.filename = "报价单.pdf", m.filesize = 245760; });
    add(6, true, "", [](ATMessageItem& m) { m.filename = "图纸.zip", m.filesize = 3145728, m.status = 2; });
    add(5, false, "", [](ATMessageItem& m) { m.duration = 12; });
    // Only this voice row carries translated text, so the picture shows the cell both with and
    // without it.
    add(5, true, "", [](ATMessageItem& m) {
        m.duration = 48;
        m.voiceTranslateStatus = 2;
        m.voiceTranslateText = "师傅你好，材料已经送到";
    });
    add(120, true, "你撤回了一条消息", none);

    auto window = UIWindow::create();
    window->setFrame(CGRectMake(0, 0, 375, 812));
    window->setBackgroundColor(UIColor_chatBackgroundColor());
    double y = 0;
    std::vector<std::shared_ptr<UIView>> rows;
    for (const auto& m : messages) {
        // The height is worked out before the cell exists, from the same message and context the
        // cell gets below. If the two differed, rows would overlap or leave gaps.
        double h = IDTableViewCellUtility::heightForRowWithMessage(*m, 1, *context);
        std::shared_ptr<UIView> row;
        if (m->categoryType() == 1) {
            auto c = std::make_shared<IDOtherMessageOfTimeCell>(UITableViewCellStyle::defaultStyle, "t");
            c->configOtherMessage(m, 1, false, false);
            row = c;
        } else if (m->categoryType() == 2) {
            auto c = std::make_shared<IDOtherMessageOfRedPacketCell>(UITableViewCellStyle::defaultStyle, "r");
            c->configOtherMessage(m, 1, false, false);
            row = c;
        } else {
            // Ordinary messages pick their cell class by name. The context is set before the
            // message, so its images and names are available while the cell is configured.
            auto c = IDTableViewCellUtility::makeCell(IDTableViewCellUtility::cellClassNameForMessage(*m));
            c->setContext(context);
            // `rows` has not grown yet, so its size is this message's index in the list.
            c->configChateMessageCell(m, NSIndexPath::indexPathForRow(long(rows.size()), 0), 1, false);
            row = c;
        }
        row->setFrame(CGRectMake(0, y, 375, h));
        window->addSubview(row);
        rows.push_back(row);
        // The running sum stacks the rows without gaps and ends as the height of the whole
        // conversation.
        y += h;
    }
    // The window began one screen high; growing it to the sum of the rows puts the whole
    // conversation into the picture. The layout pass must follow this and come before the
    // rendering.
    window->setFrame(CGRectMake(0, 0, 375, y));
    window->layoutIfNeeded();
    std::string path = saveScreenshot(window->layer(), "message-rows-conversation");
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(rows.size(), messages.size());
    MLEmojiLabel::setFaceImageProvider(nullptr);
    MLEmojiLabel::setEmojiDictionary({});
}
