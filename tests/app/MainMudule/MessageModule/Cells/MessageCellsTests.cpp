// The message rows: frames of own and other messages as a table, heights against the laid-out rows, send states
// and upload progress, gestures through the router, link decisions, content reading, and a conversation of every
// row type rendered with Pango for a person to look at.
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContext.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfFileCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfGifImageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfImageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfMapCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfTextCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVideoCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "MainMudule/MessageModule/Cells/IDOtherBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "foundation/NSTimeZone.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The directory comes from the build as a string literal. Held as a std::string, it can be joined
// with a file name by + in the case table of the thumbnail test.
const std::string kVideoFixtures = QUILLORY_VIDEO_FIXTURE_DIR;

// Builds a message in chat 7, sent by user 1 when it is own and by user 2 otherwise. The guid
// comes from type and side alone, so msg(3, true) is always "g3m". Two messages of one type and
// side therefore share a guid, and a test that tells them apart must set its own.
ATMessageItemPtr msg(std::uint64_t type, bool mine, std::string content = "", std::uint64_t status = 0) {
    auto m = std::make_shared<ATMessageItem>();
    m->msgType = type;
    m->isMyMsg = mine;
    m->content = std::move(content);
    m->status = status;
    m->chatId = 7;
    m->fromId = mine ? 1 : 2;
    m->guid = "g" + std::to_string(type) + (mine ? "m" : "o");
    return m;
}

// A row configured with a context (nullptr: the defaults) and laid out at its height on a 375-wide screen.
std::shared_ptr<IDBaseMessageCell> layOut(const ATMessageItemPtr& m, std::int64_t chatType = 1,
                                          std::shared_ptr<const IDMessageCellContext> context = nullptr) {
    // The class is chosen from the message, as a table would do it, so callers that need a
    // subclass cast the result to the one that belongs to the type they passed.
    auto cell = IDTableViewCellUtility::makeCell(IDTableViewCellUtility::cellClassNameForMessage(*m));
    cell->setContext(context);
    // The height is measured with cell->context(), not with the parameter, because a null
    // parameter leaves the cell on its defaults and both steps must use the same context.
    double h = IDTableViewCellUtility::heightForRowWithMessage(*m, chatType, cell->context());
    cell->setFrame(CGRectMake(0, 0, 375, h));
    // Row 3 of section 0 is the index path that the long-press test expects to get back through
    // the router.
    cell->configChateMessageCell(m, NSIndexPath::indexPathForRow(3, 0), chatType, false);
    cell->layoutIfNeeded();
    return cell;
}

// The avatar and the bubble may sit at different depths of the view tree, so both are converted to
// content view coordinates before they are compared with the expected frames.
CGRect inContent(const std::shared_ptr<IDBaseMessageCell>& cell, const std::shared_ptr<UIView>& v) {
    return v->convertRectToView(v->bounds(), cell->contentView().get());
}

// Stands in for the conversation page. The callbacks that ask for an action append a word to
// events and return true, so a test can compare the whole sequence and notice an extra call as
// well as a missing one.
struct Router : IDMessageCellGestureManagerDelegate {
    std::vector<std::string> events;
    std::vector<ATMessageItemPtr> rows;
    std::shared_ptr<UITableView> table;
    // Answers isTopOfNavigationStack; a test sets it to false to act as a conversation covered by
    // another page.
    bool top = true;
    std::optional<NSIndexPath> selected;
    std::optional<NSIndexPath> menuControllerSelectedIndexPath() override { return selected; }
    void setMenuControllerSelectedIndexPath(NSIndexPath p) override { selected = p; }
    std::vector<ATMessageItemPtr> cellGestureResponseDataSource() override { return rows; }
    std::shared_ptr<UITableView> cellGestureResponseTableView() override { return table; }
    // The comma operator records the event first and then yields true as the return value; the
    // one-line callbacks below use the same form.
    bool cellGestureLongPressCell(IDBaseMessageCell&, CGRect) override { return events.push_back("long"), true; }
    bool cellGetureClickResendMessage(const ATMessageItemPtr&) override { return events.push_back("resend"), true; }
    bool cellGesturePlayVoiceOfMessageCell(IDMessageOfVoiceCell&) override { return events.push_back("play"), true; }
    bool cellGestureClickApplyMessageWithMsgid(std::int64_t id) override {
        // The id is written out in full decimal digits, so a quote id that lost precision on its
        // way here shows up as a different string.
        events.push_back("quote " + std::to_string(id));
        return true;
    }
    bool messageCellDidRetryTranslate(const ATMessageItemPtr&) override { return events.push_back("retry"), true; }
    bool isTopOfNavigationStack() override { return top; }
};

// The rows' pages cleared around a test, and the context the test hands its rows.
struct Hooks {
    std::shared_ptr<IDMessageCellContext> context = std::make_shared<IDMessageCellContext>();
    // The pages object is shared by the whole process. Resetting it on entry and on exit keeps a
    // page callback that captured one test's local variables from being called in a later test.
    Hooks() { IDMessageCellPages::shared() = {}; }
    ~Hooks() { IDMessageCellPages::shared() = {}; }
};

} // namespace

// Type 3 splits by the ending of the file name, whatever its case: "PHOTO.GIF" is a GIF row, while
// "a.gif.png" and an empty name are plain picture rows. Type 7 has no row class of its own and
// gets the base class.
TEST(MessageRows, FactoryPicksTheClassByType) {
    struct Case {
        std::uint64_t type;
        std::string filename;
        std::string cls;
    } cases[] = {{3, "PHOTO.GIF", "IDMessageOfGifImageCell"},
                 {3, "a.gif.png", "IDMessageOfImageCell"},
                 {3, "", "IDMessageOfImageCell"},
                 {4, "", "IDMessageOfMapCell"},
                 {5, "", "IDMessageOfVoiceCell"},
                 {6, "", "IDMessageOfFileCell"},
                 {8, "", "IDMessageOfVideoCell"},
                 {0, "", "IDMessageOfTextCell"},
                 {7, "", "IDBaseMessageCell"}};
    for (const auto& c : cases) {
        ATMessageItem m;
        m.msgType = c.type;
        m.filename = c.filename;
        EXPECT_EQ(IDTableViewCellUtility::cellClassNameForMessage(m), c.cls);
        auto cell = IDTableViewCellUtility::makeCell(c.cls);
        EXPECT_STREQ(cell->className(), c.cls.c_str());
        // The reuse identifier equals the class name, so a recycled cell is of the class that the
        // message needs.
        EXPECT_EQ(cell->reuseIdentifier(), c.cls);
    }
}

// Expected heights in points on the test screen. A received row in a group (chat type 2) is 18
// points taller than in a single chat: 78 against 60 for an empty text, 116 against 98 for a voice
// row with a translation.
TEST(MessageRows, HeightsTable) {
    FixedTextScope scope;
    Hooks hooks;
    auto h = [](ATMessageItemPtr m, std::int64_t chat = 1) {
        return IDTableViewCellUtility::heightForRowWithMessage(*m, chat);
    };
    auto tip = msg(120, true, "你撤回了一条消息");
    EXPECT_EQ(h(tip), 48);
    auto time = msg(0, false);
    // The category decides before the message type does: this message has type 0, which would
    // otherwise be measured as a text row of 60.
    time->setCategoryType(1);
    EXPECT_EQ(h(time), 48);
    EXPECT_EQ(h(msg(0, true, "")), 60);
    EXPECT_EQ(h(msg(0, false, ""), 2), 78);
    EXPECT_EQ(h(msg(4, false), 2), 174);
    EXPECT_EQ(h(msg(6, false), 2), 80);
    auto voice = msg(5, false);
    // Any translation under way adds its own box below the bubble, so this row is taller than the
    // 40-point voice bubble alone would need.
    voice->voiceTranslateStatus = 1;
    EXPECT_EQ(h(voice), 98);
    EXPECT_EQ(h(voice, 2), 116);
    // A type without a row of its own takes 0.01 points, so it is practically invisible but its
    // height is still above zero.
    EXPECT_EQ(h(msg(7, true)), 0.01);
    auto picture = msg(3, true);
    picture->width = 1200;
    picture->height = 800;
    // The sum is the 125-point picture plus 8 above and 16 for the bubble's border and the space
    // below it.
    EXPECT_EQ(h(picture), 125 + 8 + 16);
    // Scaled to 187.5 points, half of the 375-point screen, 1200 x 800 becomes 187.5 x 125, and
    // the fraction is cut off to give 187 x 125.
    EXPECT_EQ(IDTableViewCellUtility::displaySize(*picture), CGSizeMake(187, 125));
    picture->width = 100;
    picture->height = 300;
    // Here the height is the limit: a third of 812 is about 270.7, the width follows as about
    // 90.2, and both are cut to whole points.
    EXPECT_EQ(IDTableViewCellUtility::displaySize(*picture), CGSizeMake(90, 270)); // 812-high screen
    picture->width = 50;
    picture->height = 40;
    // A picture below both limits keeps its own size and is not enlarged.
    EXPECT_EQ(IDTableViewCellUtility::displaySize(*picture), CGSizeMake(50, 40));
    // Zero and negative sides fall back to 255 x 191. So does 2000000000 x 1, which would shrink
    // to far less than one point in height if it were scaled by its width.
    for (auto [w, hh] : {std::pair{0, 0}, std::pair{-5, 10}, std::pair{2000000000, 1}})
        EXPECT_EQ(IDTableViewCellUtility::displaySize(*[&] {
                      picture->width = w;
                      picture->height = hh;
                      return picture;
                  }()),
                  (w == 2000000000 ? CGSizeMake(255, 191) : CGSizeMake(255, 191)));
    // A tip of many lines grows its row instead of clipping.
    auto longTip = msg(120, false, std::string(300, 'x'));
    EXPECT_GT(h(longTip), 48);
    // A quote makes the text row taller by the quote's height plus 2.
    auto plain = msg(0, true, "hello");
    // A quote is a JSON object closed by ".^|" and followed by the reply. The id is 2^53 + 1, the
    // first whole number a double cannot hold.
    auto reply =
        msg(0, true, R"({"type":"9","uid":"5","id":"9007199254740993","time":"1700000000","msg":"hi"}.^|hello)");
    // The comparison is strict because the 2 points are just the gap; the quote's own height comes
    // on top of it.
    EXPECT_GT(h(reply), h(plain) + 2);
}

// The unit is chosen from the byte count before rounding. So 1048575, one byte short of a
// megabyte, is still divided by 1024 and its 1023.999 prints as "1024.00KB". A negative size stays
// in the byte form.
TEST(MessageRows, FileTexts) {
    for (auto [n, text] : {std::pair<std::int64_t, const char*>{0, "0B"},
                           {1023, "1023B"},
                           {1024, "1.00KB"},
                           {1536, "1.50KB"},
                           {1048575, "1024.00KB"},
                           {1048576, "1.00M"},
                           {-5, "-5B"}})
        EXPECT_EQ(IDTableViewCellUtility::translateDisplayFileSize(n), text);
    auto own = msg(6, true, "", 5);
    // For an own file with status 5 there is no state text at all, which the caller can tell from
    // a text by testing the result.
    EXPECT_FALSE(IDTableViewCellUtility::backtrackFileSendState(*own));
    own->status = 3;
    EXPECT_EQ(IDTableViewCellUtility::backtrackFileSendState(*own), "排队中");
    // A received file with status 0 has a text of its own, so the side of the message matters here
    // as well as the status.
    EXPECT_EQ(IDTableViewCellUtility::backtrackFileSendState(*msg(6, false)), "未下载");
}

// Own avatars start at 375 - 8 - 40 = 327 and their bubbles end 5 points before that, at 322.
// Received bubbles start at 8 + 40 + 5 = 53. In a group a received bubble moves down by 18, from 8
// to 26, while the avatar stays at 8.
TEST(MessageRows, FramesOfOwnAndOtherMessages) {
    FixedTextScope scope;
    Hooks hooks;
    struct Case {
        ATMessageItemPtr m;
        std::int64_t chat;
        CGRect avatar, bubble;
    };
    // The 187 x 125 picture size gives a 197 x 129 bubble: 10 points are added in width and 4 in
    // height.
    auto picture = [](bool mine) {
        auto m = msg(3, mine);
        m->width = 1200;
        m->height = 800;
        return m;
    };
    // The duration decides the width of the bubble, so the table holds one value below the
    // shortest length, 0.4 s, and one above the longest, 75 s.
    auto voice = [](bool mine, double d) {
        auto m = msg(5, mine);
        m->duration = d;
        return m;
    };
    Case cases[] = {
        {picture(true), 1, CGRectMake(327, 8, 40, 40), CGRectMake(322 - 197, 8, 197, 129)},
        {picture(false), 1, CGRectMake(8, 8, 40, 40), CGRectMake(53, 8, 197, 129)},
        {picture(false), 2, CGRectMake(8, 8, 40, 40), CGRectMake(53, 26, 197, 129)},
        {msg(4, true), 1, CGRectMake(327, 8, 40, 40), CGRectMake(322 - 227, 8, 227, 136)},
        {msg(4, false), 2, CGRectMake(8, 8, 40, 40), CGRectMake(53, 26, 227, 136)},
        {msg(6, true), 1, CGRectMake(327, 8, 40, 40), CGRectMake(122, 8, 200, 60)},
        {voice(true, 0.4), 1, CGRectMake(327, 8, 40, 40), CGRectMake(322 - 65, 8, 65, 40)},
        {voice(false, 75), 1, CGRectMake(8, 8, 40, 40), CGRectMake(53, 8, 375 - 112, 40)},
        {msg(0, false, ""), 1, CGRectMake(8, 8, 40, 40), CGRectMake(53, 8, 49, 40)},
    };
    for (const auto& c : cases) {
        auto cell = layOut(c.m, c.chat, hooks.context);
        // Names the class and the side in a failure message, since the cases share the same
        // expectations below.
        SCOPED_TRACE(std::string(cell->className()) + (c.m->isMyMsg ? " own" : " other"));
        EXPECT_EQ(inContent(cell, cell->avatorView()), c.avatar);
        EXPECT_EQ(inContent(cell, cell->messageBackgroudView()), c.bubble);
        EXPECT_TRUE(cell->msgReadTimeLabel()->isHidden());
    }
    // The voice width grows in real arithmetic: 30 s is 65 + 29/59 of the range, not a whole-number step.
    EXPECT_NEAR(IDMessageOfVoiceCell::bubbleWidth(30, 375), 65 + 29.0 / 59 * 198, 1e-9);
    // A duration below one second, even a negative one, is treated as one second and keeps the
    // smallest width.
    EXPECT_EQ(IDMessageOfVoiceCell::bubbleWidth(-3, 375), 65);
    // Seconds are cut off, not rounded, then held between 1 and 60. NaN must be handled apart
    // because it fails every ordered comparison and has no defined conversion to an integer; it
    // counts as 1.
    EXPECT_EQ(IDMessageOfVoiceCell::displaySeconds(1.9), 1);
    EXPECT_EQ(IDMessageOfVoiceCell::displaySeconds(75), 60);
    EXPECT_EQ(IDMessageOfVoiceCell::displaySeconds(std::nan("")), 1);
}

// Row height and cell layout are worked out separately, so they can drift apart. For each text the
// bubble must end exactly 12 points above the bottom of the row, as in the empty row of 60, where
// it ends at 8 + 40 = 48.
TEST(MessageRows, TextRowFillsTheMeasuredHeightAndShowsReadableQuotes) {
    FixedTextScope scope;
    Hooks hooks;
    // Gives the quoted sender a name that a test can recognise: uid 5 becomes "U5".
    hooks.context->displayName = [](std::int64_t uid, std::int64_t) { return "U" + std::to_string(uid); };
    // The four texts cover a short line, a long unbroken run that must wrap, a quote with its
    // reply, and an emoji object next to a brace that never becomes valid JSON.
    for (const std::string& content :
         {std::string("短"), std::string(120, 'a'),
          std::string(R"({"type":"9","uid":"5","id":"1","time":"1700000000","msg":"原文"}.^|回复)"),
          std::string(R"(前{"type":"2","msg":"微笑"}.^|后{broken.^|尾)")}) {
        auto m = msg(0, true, content);
        auto cell = std::static_pointer_cast<IDMessageOfTextCell>(layOut(m, 1, hooks.context));
        // The height is measured with the same context as the cell, because the name from the hook
        // becomes part of the quote that is laid out.
        double rowHeight = IDTableViewCellUtility::heightForRowWithMessage(*m, 1, *hooks.context);
        CGRect bubble = inContent(cell, cell->messageBackgroudView());
        EXPECT_EQ(CGRectGetMaxY(bubble), rowHeight - 12) << content;
        // Never raw JSON in the text label.
        EXPECT_EQ(cell->labelMessageContent()->text().find("\"type\""), std::string::npos) << content;
    }
    auto reply = std::static_pointer_cast<IDMessageOfTextCell>(layOut(
        msg(0, false, R"({"type":"9","uid":"5","id":"1","time":"1700000000","msg":"原文"}.^|回复)"), 1, hooks.context));
    EXPECT_FALSE(reply->labelApplyMessageContent()->isHidden());
    EXPECT_NE(reply->labelApplyMessageContent()->text().find("U5"), std::string::npos);
    // The quote goes to its own label and the message label keeps just the reply; the object and
    // its ".^|" end mark appear in neither as raw text.
    EXPECT_EQ(reply->labelMessageContent()->text(), "回复");
    // An object of type 10 reads as "@" and the name, one of type 2 as its text in square
    // brackets, and the plain text around them is kept in place.
    EXPECT_EQ(IDMessageCellContent::readableText(R"(a{"type":"10","uid":"3","name":"李四"}.^|b)"), "a@李四b");
    EXPECT_EQ(IDMessageCellContent::readableText(R"({"type":"2","msg":"微笑"}.^|)"), "[微笑]");
    // The first brace opens nothing that parses, so it stays as text. The inner object is taken
    // whole, with its nested braces, and as it has no known type it leaves nothing behind.
    EXPECT_EQ(IDMessageCellContent::readableText("{nested {\"a\":{\"b\":1}}.^|x"), "{nested x");
    // Reuse for a plain message hides the quote.
    reply->prepareForReuse();
    // The same cell now gets a message without a quote. If configuring did not hide the label
    // again, the old quote would stay on a row it does not belong to.
    reply->configChateMessageCell(msg(0, false, "plain"), {}, 1, false);
    EXPECT_TRUE(reply->labelApplyMessageContent()->isHidden());
}

// In these rows status 1 is failed, 2 is sending, 3 is queued and 0 is sent. Progress reports may
// arrive late or out of order, so the rows keep the highest value they have seen.
TEST(MessageRows, SendStatesAndUploadProgress) {
    FixedTextScope scope;
    // The picture's count runs on timed ticks. With the manual clock it moves just when the loops
    // below advance the time and run the main loop once.
    TestClock clock;
    Hooks hooks;
    // Failed: the resend button, no spinner. Sending: spinner; a video shows the cancel button instead.
    auto failed = layOut(msg(0, true, "x", 1), 1, hooks.context);
    EXPECT_FALSE(failed->messageResendBtn()->isHidden());
    EXPECT_FALSE(failed->activityIndicatorView()->isAnimating());
    auto sending = layOut(msg(0, true, "x", 2), 1, hooks.context);
    EXPECT_TRUE(sending->activityIndicatorView()->isAnimating());
    auto video = msg(8, true, "", 2);
    auto videoCell = std::static_pointer_cast<IDMessageOfVideoCell>(layOut(video, 1, hooks.context));
    EXPECT_TRUE(videoCell->hasCancelButton());
    EXPECT_FALSE(videoCell->activityIndicatorView()->isAnimating());
    EXPECT_TRUE(videoCell->roundAnimationViewIfAny());
    EXPECT_EQ(videoCell->sendStatusLabelIfAny()->text(), "发送中");
    videoCell->setProgress(0.95, true);
    // The ring stops at 0.9 while the progress field keeps the reported 0.95, so the drawn value
    // and the stored value differ near the end.
    EXPECT_EQ(videoCell->indicatorViewIfAny()->downloadBytes(), 0.9);
    videoCell->setProgress(0.5, true); // never back
    EXPECT_EQ(videoCell->progress, 0.95);
    // Status 2 on a received message starts no spinner; the send states belong to own messages.
    EXPECT_FALSE(layOut(msg(0, false, "x", 2), 1, hooks.context)->activityIndicatorView()->isAnimating());

    // A picture counts up one percent per tick towards the last report; a lower report changes nothing.
    auto picture = msg(3, true, "", 2);
    auto cell = std::static_pointer_cast<IDMessageOfImageCell>(layOut(picture, 1, hooks.context));
    EXPECT_EQ(cell->progressLabelIfAny()->text(), "0%");
    EXPECT_EQ(cell->sendStatusLabelIfAny()->text(), "发送中");
    cell->setProgress(0.10, true);
    // Twenty ticks are twice what ten percent needs, so the check also shows that the count stops
    // at its target and does not run on.
    for (int i = 0; i < 20; ++i) {
        clock.advance(0.016);
        RunLoop::main().runOnce();
    }
    EXPECT_EQ(cell->currentPercentCount(), 10);
    cell->setProgress(0.35, true);
    for (int i = 0; i < 30; ++i) {
        clock.advance(0.016);
        RunLoop::main().runOnce();
    }
    cell->setProgress(0.20, true); // already past 20: ignored
    // The target is still 35, which shows that the report of 0.20 was dropped and not stored for a
    // later tick.
    EXPECT_EQ(cell->setToPercentCount(), 35);
    EXPECT_GE(cell->currentPercentCount(), 20);
    // Without animation the label jumps straight to the value. It shows 99%, not a rounded 100%.
    cell->setProgress(0.999, false);
    EXPECT_EQ(cell->progressLabelIfAny()->text(), "99%");
    // Queued and not the current upload: a full shade, no percentage, "排队".
    auto queued = std::static_pointer_cast<IDMessageOfImageCell>(layOut(msg(3, true, "", 3), 1, hooks.context));
    // The label exists but is hidden, unlike the sent state further down, where the views are gone
    // and the getters return null.
    EXPECT_TRUE(queued->progressLabelIfAny()->isHidden());
    EXPECT_TRUE(queued->progressShadowViewIfAny());
    EXPECT_EQ(queued->sendStatusLabelIfAny()->text(), "排队");
    // The current upload shows the send line's percentage.
    hooks.context->uploadGuid = [] { return std::string("g3m"); };
    hooks.context->uploadPercent = [] { return 0.37; };
    // Configuring the same cell again, without prepareForReuse, must take the row from one send
    // state to the next.
    queued->configChateMessageCell(msg(3, true, "", 3), {}, 1, false);
    EXPECT_EQ(queued->progressLabelIfAny()->text(), "37%");
    // Sent: everything goes.
    queued->configChateMessageCell(msg(3, true, "", 0), {}, 1, false);
    EXPECT_FALSE(queued->progressLabelIfAny());
    EXPECT_FALSE(queued->sendStatusLabelIfAny());
    // A file bar only moves forward.
    auto file = std::static_pointer_cast<IDMessageOfFileCell>(layOut(msg(6, true, "", 2), 1, hooks.context));
    file->setProgress(0.6, false);
    file->setProgress(0.5, false);
    // The bar holds a float, so the expected value is a float too; the later report of 0.5 left it
    // where it was.
    EXPECT_FLOAT_EQ(file->uploadProgressViewIfAny()->progress(), 0.6f);
}

TEST(MessageRows, PictureLoadFailureOffersRetry) {
    FixedTextScope scope;
    Hooks hooks;
    int loads = 0;
    // The row asks for its avatar through the same hook but passes no completion, and that is how
    // the two requests are told apart. The failure is reported before loadImage returns, so the
    // row must cope with an answer that arrives while it is still being configured.
    hooks.context->loadImage = [&](auto, const std::string&, UIImagePtr, auto done) {
        if (!done)
            return; // the avatar
        ++loads;
        done(nullptr);
    };
    auto cell = std::static_pointer_cast<IDMessageOfImageCell>(layOut(msg(3, false), 1, hooks.context));
    ASSERT_TRUE(cell->loadFailLabelIfAny());
    EXPECT_FALSE(cell->loadFailLabelIfAny()->isHidden());
    cell->didTapLoadFailLabel();
    // One load comes from configuring the row and one from the tap on the label.
    EXPECT_EQ(loads, 2);
}

TEST(MessageRows, GifKeepsItsAspectFromOneRule) {
    FixedTextScope scope;
    Hooks hooks;
    auto gif = msg(3, true);
    gif->filename = "a.gif";
    gif->width = 400;
    gif->height = 100;
    gif->content = "";
    auto cell = layOut(gif, 1, hooks.context);
    CGRect picture =
        inContent(cell, std::static_pointer_cast<IDMessageOfGifImageCell>(cell)->messageOfImageCellImageView());
    EXPECT_EQ(picture.size, CGSizeMake(187, 46));
    gif->filesize = 2000000;
    gif->fileurl = "http://h/x.gif";
    // A large GIF is asked for as a 240 x 240 rendition by a suffix on its address; at 500000
    // bytes the address is used as it is.
    EXPECT_EQ(IDMessageOfGifImageCell::remoteAddressForMessage(*gif), "http://h/x.gif_240x240.gif");
    gif->filesize = 500000;
    EXPECT_EQ(IDMessageOfGifImageCell::remoteAddressForMessage(*gif), "http://h/x.gif");
}

TEST(MessageRows, MapAddressAndVideoThumbnail) {
    // The longitude comes first in the centre and both coordinates are printed with six decimals.
    EXPECT_EQ(IDMessageOfMapCell::staticMapAddress(116.404, 39.915, IDMessageCellContext().staticMapBaseURL),
              "http://api.map.example/staticimage/v2?center=116.404000,39.915000&width=669&height=240&zoom=18");
    ATMessageItem v;
    v.fileurl = "http://h/v.mp4";
    // The wanted size becomes part of the address, with its sides printed as whole numbers.
    EXPECT_EQ(IDMessageOfVideoCell::thumbnailAddress(v, {255, 191}), "http://h/v.mp4_255x191.jpg");
}

// What counts is whether a file exists at the path, not whether a frame could be read. An
// unreadable file gives neither a picture nor a request, while a missing file and an empty path
// both lead to the server.
TEST(MessageRows, VideoThumbnailComesFromTheDeviceBeforeTheServer) {
    FixedTextScope scope;
    TestSandbox sandbox;
    Hooks hooks;
    const std::string garbage = sandbox.path("Documents/not-a-movie.mp4");
    std::filesystem::create_directories(sandbox.path("Documents"));
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // row tries to read it.
    std::ofstream(garbage) << "no movie here";
    struct Case {
        std::string path;
        bool picture;   // the row shows a frame
        bool askServer; // the row asks the image service for the server thumbnail
    } cases[] = {{kVideoFixtures + "/portrait_720x1280.mp4", true, false},
                 {garbage, false, false},
                 {sandbox.path("Documents/gone.mp4"), false, true},
                 {"", false, true}};
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        hooks.context->loadImage = [&](auto, const std::string& address, UIImagePtr, auto done) {
            // A request without a completion is the avatar's and must not be counted as a request
            // for the thumbnail.
            if (done)
                asked.push_back(address);
        };
        UIImagePtr kept;
        // The frame read from the device is handed back through this hook so it can be kept with
        // the message; if the hook is not called, kept stays null.
        hooks.context->setThumbnail = [&](ATMessageItem&, UIImagePtr image) { kept = image; };
        auto video = msg(8, true);
        video->fileurl = "http://h/v.mp4";
        video->setFilepath(c.path);
        auto cell = std::static_pointer_cast<IDMessageOfVideoCell>(layOut(video, 1, hooks.context));
        UIImagePtr shown = cell->messageOfImageCellImageView()->image();
        EXPECT_EQ(bool(shown), c.picture) << c.path;
        // Compares pointers: the kept image is the very one on screen, and where no frame was read
        // both are null.
        EXPECT_EQ(kept, shown) << c.path;
        if (c.picture) { // the frame stands upright, as the recording is shown
            EXPECT_EQ(shown->size(), CGSizeMake(720, 1280));
        }
        EXPECT_EQ(asked.size(), c.askServer ? 1u : 0u) << c.path;
        // A failed EXPECT does not end the test, so the emptiness check guards the access to the
        // first element.
        if (c.askServer && !asked.empty()) {
            // rfind with position 0 tests for a prefix. The rest of the address, which holds the
            // size, is left open here.
            EXPECT_EQ(asked[0].rfind("http://h/v.mp4_", 0), 0u) << asked[0];
        }
    }
}

// The red point marks a received voice message as unread, and setting isRead and configuring the
// row again removes it together with the translate button.
TEST(MessageRows, VoiceStates) {
    FixedTextScope scope;
    TestClock clock;
    Hooks hooks;
    auto received = msg(5, false);
    received->duration = 5;
    auto cell = std::static_pointer_cast<IDMessageOfVoiceCell>(layOut(received, 1, hooks.context));
    EXPECT_FALSE(cell->redPointView()->isHidden());
    cell->showTranslateStatusView();
    EXPECT_TRUE(cell->translateBtn());
    received->isRead = true;
    cell->configChateMessageCell(received, {}, 1, false);
    EXPECT_TRUE(cell->redPointView()->isHidden());
    EXPECT_FALSE(cell->translateBtn());
    // Still downloading: a pulsing 120-point bubble without the length.
    received->fileurl = "http://h/v.aac";
    // An address without a local file puts the row in its downloading state. The fixed 120 points
    // replace the width for 5 s, which would be about 78.4.
    auto downloading = std::static_pointer_cast<IDMessageOfVoiceCell>(layOut(received, 1, hooks.context));
    EXPECT_TRUE(downloading->isAnimationStart);
    EXPECT_EQ(inContent(downloading, downloading->messageBackgroudView()).size.width, 120);
    // Speech-to-text states.
    received->fileurl.clear();
    for (int state : {1, 2, 3, 4}) {
        received->voiceTranslateStatus = state;
        received->voiceTranslateText = "打 13800138000";
        auto c = std::static_pointer_cast<IDMessageOfVoiceCell>(layOut(received, 1, hooks.context));
        ASSERT_TRUE(c->translateContainerView()) << state;
        // All four states show the container, but state 2 alone has a text label, even though the
        // message carries a text in each of them.
        EXPECT_EQ(bool(c->translateLabel()), state == 2);
    }
    EXPECT_EQ(IDMessageOfVoiceCell::displaySeconds(2), 2);
}

// The router is one object for the whole process and its delegate is the conversation, so this
// test installs its own delegate and must take it away at the end.
TEST(MessageRouter, TapsReachTheConversation) {
    FixedTextScope scope;
    TestClock clock;
    Hooks hooks;
    auto window = UIWindow::create();
    window->setFrame(CGRectMake(0, 0, 375, 812));
    auto router = IDMessageCellGestureManager::sharedManager();
    EXPECT_EQ(router, IDMessageCellGestureManager::sharedManager());
    auto conversation = std::make_shared<Router>();
    router->delegate = conversation;

    // Resend through a real touch on the button.
    auto failed = layOut(msg(0, true, "x", 1), 1, hooks.context);
    // The cell reports its gestures to this delegate, and the router passes them on to the
    // conversation.
    failed->gestureDelegate = router;
    // The row is moved down to y = 100, so a touch point given in cell coordinates instead of
    // window coordinates would miss the button.
    failed->setFrame(CGRectMake(0, 100, 375, failed->frame().size.height));
    window->addSubview(failed);
    window->layoutIfNeeded();
    TouchDriver touch(window);
    // A null target view means window coordinates, which is what the touch driver works in.
    CGRect resend = failed->messageResendBtn()->convertRectToView(failed->messageResendBtn()->bounds(), nullptr);
    touch.tap({CGRectGetMidX(resend), CGRectGetMidY(resend)});
    EXPECT_EQ(conversation->events, std::vector<std::string>{"resend"});

    // A long press on the bubble: the index path first, then the menu; the bubble is highlighted only meanwhile.
    conversation->events.clear();
    CGRect bubble =
        failed->messageBackgroudView()->convertRectToView(failed->messageBackgroudView()->bounds(), nullptr);
    touch.longPress({CGRectGetMidX(bubble), CGRectGetMidY(bubble)}, 1.0);
    EXPECT_EQ(conversation->events, std::vector<std::string>{"long"});
    // This is the index path that layOut gave the cell, now stored in the conversation by the
    // router.
    EXPECT_EQ(conversation->selected, NSIndexPath::indexPathForRow(3, 0));
    EXPECT_FALSE(failed->messageBackgroudView()->isHighlighted());

    // Quote taps send the 64-bit id; anything else sends 0.
    conversation->events.clear();
    // The id must be read as an integer: as a double, 9007199254740993 would become
    // 9007199254740992.
    router->messageCellDidSingleTapApplyMessage(
        msg(0, true, R"({"type":"9","id":"9007199254740993","uid":"1","msg":"m"}.^|x)"));
    router->messageCellDidSingleTapApplyMessage(msg(0, true, "not json"));
    EXPECT_EQ(conversation->events, (std::vector<std::string>{"quote 9007199254740993", "quote 0"}));

    // A tap on a voice row asks the conversation to play it.
    conversation->events.clear();
    auto voice = layOut(msg(5, false), 1, hooks.context);
    router->messageCellDidSingleTap(voice->message, *voice);
    EXPECT_EQ(conversation->events, std::vector<std::string>{"play"});

    // Media: the browser opens on the tapped item; a tapped file that is not in the browsable list opens itself.
    std::vector<std::string> opened;
    // Starts at an index that the lists below cannot reach, so a browser that never opened fails
    // the check.
    std::size_t openedIndex = 99;
    IDMessageCellPages::shared().openMediaBrowser = [&](const std::vector<IDMediaBrowserItem>& items, std::size_t index,
                                                        std::int64_t, std::int64_t, auto) {
        // The hook runs once per tap, so the list of the previous tap must go before the new one
        // is recorded.
        opened.clear();
        for (const auto& i : items)
            opened.push_back(i.message->guid);
        openedIndex = index;
    };
    auto first = msg(3, false);
    first->guid = "p1";
    auto odd = msg(6, false);
    odd->guid = "odd";
    odd->filename = "notes.txt.png"; // an image by its ending, a text file by the type table
    auto second = msg(3, false);
    second->guid = "p2";
    conversation->rows = {first, msg(0, false, "t"), odd, second};
    auto tappedCell = layOut(second, 1, hooks.context);
    router->messageCellDidSingleTap(second, *tappedCell);
    // The text row and the odd file are left out. The index counts within the browsable items: the
    // tapped picture is row 3 of the conversation but item 1 here.
    EXPECT_EQ(opened, (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(openedIndex, 1u);
    auto oddCell = layOut(odd, 1, hooks.context);
    router->messageCellDidSingleTap(odd, *oddCell);
    // The odd file joins the list because it was tapped, and it takes its place in conversation
    // order, between the two pictures.
    EXPECT_EQ(opened, (std::vector<std::string>{"p1", "odd", "p2"}));
    EXPECT_EQ(openedIndex, 1u);

    // The place page opens only while the conversation is on top.
    int maps = 0;
    IDMessageCellPages::shared().openMapPage = [&](double, double, const std::string&, const std::string&, auto) {
        ++maps;
    };
    auto place = layOut(msg(4, false), 1, hooks.context);
    router->messageCellDidSingleTap(place->message, *place);
    conversation->top = false;
    router->messageCellDidSingleTap(place->message, *place);
    // One of the two taps opened the page; the one made while top was false was dropped.
    EXPECT_EQ(maps, 1);
    // Besides setting up the last case, this detaches the shared router from the conversation that
    // ends with this test.
    router->delegate.reset();
    router->messageCellDidSingleTap(place->message, *place); // no delegate: nothing
    EXPECT_EQ(maps, 1);
}

// A link without a scheme gets https. Credentials need the whole host to match, ignoring case and
// port, so a longer host that begins with the name, or the name inside the query, does not count.
// A link that cannot be opened as a web page yields an empty address.
TEST(MessageLinks, WebPagesGetCredentialsOnlyOnTheServicesHosts) {
    IDMessageLinkOpener::serviceWebHosts() = {"m.quillory.example"};
    struct Case {
        std::string link, url;
        bool credentials;
    } cases[] = {
        {"www.example.com/a", "https://www.example.com/a", false},
        {"https://m.quillory.example/page", "https://m.quillory.example/page", true},
        {"https://M.QUILLORY.example:8443/x", "https://M.QUILLORY.example:8443/x", true},
        {"https://m.quillory.example.evil.example/", "https://m.quillory.example.evil.example/", false},
        {"https://user@evil.example/?m.quillory.example", "https://user@evil.example/?m.quillory.example", false},
        {"http://a b.example", "", false},
        {"ftp://files.example/a", "", false},
        {"javascript:alert(1)", "", false},
    };
    for (const auto& c : cases) {
        auto r = IDMessageLinkOpener::webPageForLink(c.link);
        EXPECT_EQ(r.url, c.url) << c.link;
        EXPECT_EQ(r.withSessionCredentials, c.credentials) << c.link;
    }
    // Spaces are removed from a number, but any other stray character rejects it as a whole
    // instead of being dropped.
    EXPECT_EQ(IDMessageLinkOpener::telURLForNumber("138 0013 8000"), "tel://13800138000");
    EXPECT_EQ(IDMessageLinkOpener::telURLForNumber("12;rm"), "");
    // The host list is shared by the process, so it is emptied again for the tests that follow.
    IDMessageLinkOpener::serviceWebHosts().clear();
}

// The part after the last slash or backslash is kept, which also works for web addresses. Control
// characters such as a line break are removed, and "." and ".." become empty because they name
// directories, not files.
TEST(MessageContent, BareFileNames) {
    for (auto [in, out] : {std::pair{"a.png", "a.png"},
                           {"../../etc/passwd", "passwd"},
                           {"..", ""},
                           {".", ""},
                           {"dir\\x.gif", "x.gif"},
                           {"http://h/p/q.jpg", "q.jpg"},
                           {"a\nb", "ab"}})
        EXPECT_EQ(IDMessageCellContent::bareFileName(in), out) << in;
}

TEST(CentredRows, TimeTextAndTips) {
    // The expected texts are local times, so the zone is fixed first; with another default the
    // hours and even the day would differ.
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("Asia/Shanghai"));
    const double midnight = 1718380800; // 2024-06-15 00:00 in Shanghai
    const double now = midnight + 12 * 3600;
    // Now is noon of the same local day, so the date gives way to the word for today.
    EXPECT_EQ(IDOtherMessageOfTimeCell::timeText(midnight + 8 * 3600 + 7 * 60, now), "今天 08:07");
    // Thirteen and a half hours before midnight is 10:30 on the day before, which already shows a
    // date although it is little more than a day old.
    EXPECT_EQ(IDOtherMessageOfTimeCell::timeText(midnight - 13.5 * 3600, now), "06-14 10:30");
    // This moment lies in 2020, four years before now, and the text still has no year.
    EXPECT_EQ(IDOtherMessageOfTimeCell::timeText(1600000000, now), "09-13 20:26");
    FixedTextScope scope;
    IDOtherMessageOfRedPacketCell tip(UITableViewCellStyle::defaultStyle, "IDOtherMessageOfRedPacketCell");
    // The recall notice uses the row class of the red packet tips, so the icon must be hidden for
    // it, and its content takes no touches.
    tip.configOtherMessage(msg(120, true, "你撤回了一条消息"), 1, true, false);
    EXPECT_TRUE(tip.redPacketIconView()->isHidden());
    EXPECT_EQ(tip.titleLabel()->text(), "你撤回了一条消息");
    EXPECT_FALSE(tip.contentView()->isUserInteractionEnabled());
}
