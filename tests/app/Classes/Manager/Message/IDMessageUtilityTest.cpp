// The message utilities as tables: digests and previews, bubble sizes of images and videos, thumbnail addresses,
// size pairs and the text-piece format, guids (unique within one millisecond), unique file names, the image folders
// (names that would leave them), and splitting typed text with attachments.
#include "Classes/Manager/Message/IDMessageUtility.h"

#include "app/Classes/Manager/Database/DatabaseFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/IDEmoji.h"
#include "Classes/Model/IDTextAttachment.h"
#include "Shared/NSString+Hash.h"
#include "foundation/NSFileManager.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"

#include <set>

namespace {
// Checks the message utilities mostly through tables of input and expected output, with this
// helper making a record from just the type, content and file name that the text functions read. A
// thread through many cases is the piece format, a JSON object closed by ".^|": size pairs are
// written in it, read back by the bubble functions, and typed text with emoji or mentions is
// turned into it. The later tests use the database fixture because names depend on its clock, and
// the image folders on its sandbox and account.
ATMessageItem messageOf(std::uint64_t type, std::string content = "", std::string filename = "") {
    ATMessageItem m;
    m.msgType = type;
    m.content = std::move(content);
    m.filename = std::move(filename);
    return m;
}
} // namespace

TEST(IDMessageUtility, DigestsAndPreviews) {
    // Each record is turned into two texts. The digest of a place or a file is only its label,
    // while the preview adds a detail: the content for a place, the file name for a file. Plain
    // text and notices pass through as they are in both.
    struct Case {
        std::uint64_t type;
        const char* content;
        const char* filename;
        const char* digest;
        const char* preview;
    } cases[] = {
        {0, "你好", "", "你好", "你好"},
        {3, "", "", "[图片]", "[图片]"},
        {4, "天安门", "北京", "[地理位置]", "\u201c[地图]天安门"},
        {5, "", "", "[语音]", "[语音]"},
        {6, "", "合同.pdf", "[文件]", "\u201c[文件]合同.pdf"},
        {8, "", "", "[短视频]", "[短视频]"},
        {120, "消息已撤回", "", "消息已撤回", "消息已撤回"},
        {7, "x", "", "未解析的消息类型", "[客户端不支持类型]"},
    };
    for (auto& c : cases) {
        auto m = messageOf(c.type, c.content, c.filename);
        EXPECT_EQ(IDMessageUtility::displayMessageTextContent(m), c.digest) << c.type;
        EXPECT_EQ(IDMessageUtility::backMessageIntroduction(m), c.preview) << c.type;
    }
    // The reminder uses the label without its brackets and puts the sender's name and a colon in
    // front; a text message shows its content instead.
    EXPECT_EQ(IDMessageUtility::getChatReminderMessage(messageOf(3), "张三").string(), "张三:图片");
    EXPECT_EQ(IDMessageUtility::getChatReminderMessage(messageOf(0, "在吗"), "张三").string(), "张三:在吗");
}

TEST(IDMessageUtility, ImageBubbleSizes) {
    auto pair = [](int w, int h) { return IDMessageUtility::imageJsonDataSizeWithWight(w, h); };
    // 640x480 shrinks to 160x120 with its shape kept. 100x400 would be 30 wide at a height of 120
    // and is held at 60; 1000x100 would be 16.5 high at a width of 165 and is held at 41.25, a
    // quarter of the width. The small 50x50 grows to 80x80.
    struct Case {
        std::string content;
        const char* w;
        const char* h;
    } cases[] = {
        {"", "100", "100"},
        {pair(640, 480), "160.000000", "120.000000"},
        {pair(100, 400), "60.000000", "120.000000"},
        {pair(1000, 100), "165.000000", "41.250000"},
        {pair(50, 50), "80.000000", "80.000000"},
        {pair(0, 50), "100", "100"},
        {pair(-5, 50), "100", "100"},
        {"{\"type\":\"3\",\"msg\":\"640\"}.^|", "100", "100"},
        {"{\"type\":\"3\",\"msg\":\"1e400\"}.^|{\"type\":\"3\",\"msg\":\"5\"}.^|", "100", "100"},
        {"not json}.^|at all}.^|", "100", "100"},
    };
    // Plain "100" without decimals marks the fallback. It is used for empty or malformed content,
    // a missing second number, zero or negative sides, and 1e400, which is too large for a double.
    for (auto& c : cases) {
        auto size = IDMessageUtility::calculateCellImageSizeWithSizeContent(c.content);
        EXPECT_EQ(size[0], c.w) << c.content;
        EXPECT_EQ(size[1], c.h) << c.content;
    }
}

TEST(IDMessageUtility, VideoBubbleSizes) {
    // The test runs under a set screen profile, so the expected sizes do not depend on the
    // machine.
    ScopedScreen screen(ScreenProfile{});
    auto pair = [](int w, int h) { return IDMessageUtility::imageJsonDataSizeWithWight(w, h); };
    // A wide 1920x1080 video becomes 187 by 105, since 187 * 9 / 16 is about 105.2. A tall
    // 1080x1920 one becomes 152 by 270, since 270 * 9 / 16 is about 151.9. The small 100x50 is not
    // enlarged, unlike a small image, and unusable content falls back to 255 by 191.
    struct Case {
        std::string content;
        const char* w;
        const char* h;
    } cases[] = {
        {"", "255", "191"},           {pair(1920, 1080), "187", "105"}, {pair(1080, 1920), "152", "270"},
        {pair(100, 50), "100", "50"}, {pair(0, 50), "255", "191"},      {"plain words", "255", "191"},
    };
    for (auto& c : cases) {
        auto size = IDMessageUtility::calculateCellVideoSizeWithContent(c.content);
        EXPECT_EQ(size[0], c.w) << c.content;
        EXPECT_EQ(size[1], c.h) << c.content;
    }
    ATMessageItem m;
    m.width = 1920;
    m.height = 1080;
    // The width and height fields of a message give the same result as the same pair written as
    // content.
    EXPECT_EQ(IDMessageUtility::calculateCellVideoSizeWithMessage(m)[0], "187");
}

TEST(IDMessageUtility, ThumbnailAddresses) {
    // Quality 0 adds only the size, 1 adds "_40" and 2 adds "_90". The MP4 address gets a jpg
    // ending, while the mov address at quality 0 repeats its own. Extensions are matched without
    // regard to case, and GIF addresses come back untouched at either quality tried.
    struct Case {
        const char* url;
        std::int64_t quality;
        const char* expected;
    } cases[] = {
        {"http://h/a.png", 0, "http://h/a.png_960x960.png"},
        {"http://h/a.png", 2, "http://h/a.png_960x960_90.png"},
        {"http://h/a.png", 1, "http://h/a.png_960x960_40.png"},
        {"http://h/a.PNG", 1, "http://h/a.PNG_960x960_40.png"},
        {"http://h/v.MP4", 1, "http://h/v.MP4_960x960_40.jpg"},
        {"http://h/v.mov", 0, "http://h/v.mov_960x960.mov"},
        {"http://h/a.gif", 1, "http://h/a.gif"},
        {"http://h/a.GIF", 0, "http://h/a.GIF"},
        {"", 1, ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(IDMessageUtility::resizeImageSizeWithImageUrl(c.url, c.quality), c.expected) << c.url;
    EXPECT_EQ(IDMessageUtility::resizeGifImageWithUrl("http://h/a.gif"), "http://h/a.gif_240x240.gif");
    EXPECT_EQ(IDMessageUtility::resizeGifImageWithUrl(""), "");

    IDEmoji small, big, bigGif;
    small.emojiURL = "http://h/e.png";
    // The limit is 5 * 1024 * 1024 = 5242880 bytes. One byte less keeps the original address; from
    // the limit on, a thumbnail is used, and a GIF gets its own 240x240 form.
    small.emojiSize = "5242879";
    big.emojiURL = "http://h/e.png";
    big.emojiSize = "5242880";
    bigGif.emojiURL = "http://h/e.GIF";
    bigGif.emojiSize = "9999999";
    EXPECT_EQ(IDMessageUtility::judgeImageUrl(small), "http://h/e.png");
    EXPECT_EQ(IDMessageUtility::judgeImageUrl(big), "http://h/e.png_960x960.png");
    EXPECT_EQ(IDMessageUtility::judgeImageUrl(bigGif), "http://h/e.GIF_240x240.GIF");
}

TEST(IDMessageUtility, PieceFormat) {
    // The width is written first and the height second, and nothing in a piece says which is
    // which, so the order must be the same when the pair is read.
    auto size = IDMessageUtility::imageJsonDataSizeWithWight(640, 480);
    EXPECT_EQ(size, "{\"type\":\"3\",\"msg\":\"640\"}.^|{\"type\":\"3\",\"msg\":\"480\"}.^|");
    auto parsed = IDMessageUtility::imageJsonDataParserSize(size);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[0], "640");
    EXPECT_EQ((*parsed)[1], "480");
    // A pair is all or nothing: one piece alone, empty input or an empty first value gives no
    // result rather than half a size.
    EXPECT_FALSE(IDMessageUtility::imageJsonDataParserSize("{\"type\":\"3\",\"msg\":\"640\"}.^|"));
    EXPECT_FALSE(IDMessageUtility::imageJsonDataParserSize(""));
    EXPECT_FALSE(IDMessageUtility::imageJsonDataParserSize("{\"msg\":\"\"}.^|{\"msg\":\"1\"}.^|"));

    std::string quote = "{\"type\":\"9\",\"uid\":\"42\",\"id\":\"7\",\"time\":\"1700000000\",\"msg\":\"原话\"}.^|";
    EXPECT_EQ(IDMessageUtility::exchangeMessageContentWithDeleteApplyMsg(quote + "回复"), "回复.^|");
    // A quote with no reply leaves an empty string, which is different from empty input, where
    // there is no value.
    EXPECT_EQ(IDMessageUtility::exchangeMessageContentWithDeleteApplyMsg(quote), "");
    EXPECT_FALSE(IDMessageUtility::exchangeMessageContentWithDeleteApplyMsg(""));

    EXPECT_EQ(IDMessageUtility::factoryMessageContentWithText("hi"), "{\"type\":\"0\",\"msg\":\"hi\"}.^|");
    std::string out;
    // The function appends to the text it is given. An empty word adds nothing and a null target
    // is ignored, so only the first of the three calls shows in the result.
    IDMessageUtility::returnChatWordsMessageJson(&out, "smile", "2");
    IDMessageUtility::returnChatWordsMessageJson(&out, "", "2");
    IDMessageUtility::returnChatWordsMessageJson(nullptr, "x", "2");
    EXPECT_EQ(out, "{\"type\":\"2\",\"msg\":\"smile\"}.^|");
    EXPECT_EQ(IDMessageUtility::parserXMLContentToJson("<a/>"), "");
    // Texts that need escaping stay one piece.
    IDMessageSplitItem tricky;
    tricky.messageSplitType = 2;
    // The text itself contains the four characters that close a piece; the result must still end
    // with a closing of its own.
    tricky.content = "a\"}.^|b";
    auto content = IDMessageUtility::factoryMessageContentWithSplitItems({tricky});
    EXPECT_EQ(content.rfind("}.^|"), content.size() - 4);
}

TEST(IDMessageUtility, SplittingTypedText) {
    auto emoji = std::make_shared<IDTextAttachment>();
    // The "Exp_" prefix of the file name is not part of the word that is sent, so "smile" is
    // expected below.
    emoji->emojiFileName = "Exp_smile";
    auto mention = std::make_shared<IDTextAttachment>();
    mention->type = IDTextAttachment::kTypeMention;
    mention->atParamer = {{"UID", "42"}, {"NAME", "老王"}};

    // Text and attachments alternate in the result. An emoji alone therefore gives three items:
    // the empty text before it, the emoji, and the empty text after it.
    auto alone = NSAttributedString::attributedStringWithAttachment(emoji);
    auto items = IDMessageUtility::splitMessageContentWithInputText(alone);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].messageSplitType, 0u);
    EXPECT_EQ(items[0].content, "");
    EXPECT_EQ(items[1].messageSplitType, 2u);
    EXPECT_EQ(items[1].content, "smile");
    EXPECT_EQ(items[2].content, "");

    NSAttributedString text("你好");
    text.appendAttributedString(NSAttributedString::attributedStringWithAttachment(mention));
    text.appendString(" 吃了吗");
    // Ordinary text is kept as typed, and only the mention becomes a piece, with its uid and name
    // taken from the UID and NAME entries of the attachment.
    EXPECT_EQ(IDMessageUtility::factoryMessageContentWithAttributedStr(text),
              "你好{\"type\":\"10\",\"uid\":\"42\",\"name\":\"老王\"}.^| 吃了吗");
    // A plain attachment that is not ours is kept as text (its replacement character).
    NSAttributedString other = NSAttributedString::attributedStringWithAttachment(NSTextAttachment::create());
    EXPECT_EQ(IDMessageUtility::splitMessageContentWithInputText(other).size(), 1u);
}

// The tests that need the fixture get a suite name of their own, because GoogleTest does not allow
// TEST and TEST_F to share one.
class IDMessageUtilityFiles : public DatabaseFixture {};

TEST_F(IDMessageUtilityFiles, GuidsAndNames) {
    // A set drops equal entries, so 200 entries after 200 calls with the same text, ids and time
    // mean that no guid came twice.
    std::set<std::string> guids;
    for (int i = 0; i < 200; ++i)
        guids.insert(IDMessageUtility::createGuidString("同一句话", "0", 77));
    EXPECT_EQ(guids.size(), 200u) << "the clock does not move: the guids still differ";
    for (const auto& g : guids) {
        EXPECT_EQ(g.size(), 32u);
        EXPECT_EQ(g.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    auto a = IDMessageUtility::createHashName("photo.JPG");
    auto b = IDMessageUtility::createHashName("photo.JPG");
    EXPECT_NE(a, b);
    // Twelve digest characters plus ".JPG" make 16, and the extension keeps its case. A name
    // without a dot, such as "audio", is taken whole as the extension.
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a.substr(12), ".JPG");
    EXPECT_EQ(IDMessageUtility::createHashName("audio").substr(12), ".audio");
}

// A name made without a file name is the last twelve hex digits of the MD5 of "<time>_" and a dot; a second one at
// the same time differs from the first.
TEST_F(IDMessageUtilityFiles, UnnamedNamesDigestTheTime) {
    // Quarter seconds are exact in a double at this size, so the six printed decimals match the
    // expected text digit for digit.
    clock.advance(0.25);
    struct Case {
        double advance;   // before the call
        const char* time; // the time as the name's source holds it
        bool repeat;      // made again at the same time: its own name
    } cases[] = {
        {0, "1700000000.250000", false},
        {0, "1700000000.250000", true},
        {1.5, "1700000001.750000", false},
    };
    // The rows depend on their order. The second one repeats the time of the first and must get
    // another name; the third moves on by 1.5 seconds, from .25 to 1.75, and is free to use the
    // plain digest again.
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        clock.advance(c.advance);
        const std::string name = IDMessageUtility::createHashName("");
        ASSERT_EQ(name.size(), 13u);
        EXPECT_EQ(name.back(), '.');
        EXPECT_TRUE(names.insert(name).second) << "never a name given before";
        // The digest has 32 hex digits, so cutting the first 20 leaves twelve; with the dot that
        // makes the 13 characters checked above.
        const std::string plain = Hash(std::string(c.time) + "_").substr(20) + ".";
        if (c.repeat)
            EXPECT_NE(name, plain);
        else
            EXPECT_EQ(name, plain);
    }
}

TEST_F(IDMessageUtilityFiles, ImageFoldersStayInside) {
    auto png = ImageCodec::encodePNG(*CGImage::create(4, 4));
    std::string path = IDMessageUtility::saveImageData(png, "a.png");
    EXPECT_EQ(path, ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/a.png");
    EXPECT_TRUE(IDMessageUtility::readLocalImageCacheWithFilename("a.png"));
    // This one goes to the small-image folder, and the read by name still finds it, so both
    // folders are searched.
    IDMessageUtility::saveSmallImageData(png, "b.png");
    EXPECT_TRUE(IDMessageUtility::readLocalImageCacheWithFilename("b.png"));
    EXPECT_FALSE(IDMessageUtility::readLocalImageCacheWithFilename("missing.png"));
    EXPECT_FALSE(IDMessageUtility::readLocalImageCacheWithFilename(""));
    // The file a.png exists, so this name would lead to a real image if its folder part were
    // followed.
    EXPECT_FALSE(IDMessageUtility::readLocalImageCacheWithFilename("../imagecache/a.png"));

    // Saving under an unusable name does not fail: the data is still written, directly to a path
    // below the image folder and without any "..", and the caller must use the returned path
    // instead of the name it passed.
    for (const char* bad : {"../../escape.png", "..", ".", "x/y.png", ""}) {
        std::string saved = IDMessageUtility::saveImageData(png, bad);
        EXPECT_EQ(saved.rfind(ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/", 0), 0u) << bad;
        EXPECT_EQ(saved.find(".."), std::string::npos) << bad;
        EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(saved)) << bad;
    }
    // From Documents/1234/imagecache, "../../" climbs to Documents, so this is where the file
    // would have landed if the name had been used as given.
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(sandbox.path("Documents/escape.png")));
    EXPECT_EQ(IDMessageUtility::calculateVoiceSize(path), static_cast<std::int64_t>(png.size()));
    // A missing file gives -1, which keeps it apart from a file that exists but is empty.
    EXPECT_EQ(IDMessageUtility::calculateVoiceSize(sandbox.path("none")), -1);
}
