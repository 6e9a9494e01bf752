// The real-name flow's rules without screens: the validity dates, the face-check configuration file, the kits'
// scripted twins and the Tesseract recogniser's field reading.
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/AuthModule/ATAuthDateRule.h"
#include "MainMudule/AuthModule/BDFaceActionLiveConfig.h"
#include "fake-service/core/FakeRealName.h"
#include "foundation/NSTimeZone.h"
#include "kits/faceliveness/FaceLiveness.h"
#include "kits/idcard/IDCardTesseract.h"
#include "support/TestClock.h"
#include "video-fixtures/IDCardFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The member initialiser reads the zone before the constructor body changes the default, and the
// destructor sets that saved zone again when the object leaves scope. The default zone is shared
// by the whole process, so a test that left it on Shanghai time could shift the dates other tests
// compute.
struct ShanghaiTime {
    NSTimeZone saved = NSTimeZone::systemTimeZone();
    ShanghaiTime() { EXPECT_TRUE(NSTimeZone::setDefaultTimeZone("Asia/Shanghai")); }
    ~ShanghaiTime() { NSTimeZone::setDefaultTimeZone(saved); }
};

} // namespace

// The expected seconds are local midnights, so they hold only in UTC+8: 2020.1.1 00:00 in Shanghai
// is 2019-12-31 16:00 UTC, which is 1577836800 - 28800 = 1577808000. Without the guard the result
// would depend on the machine's zone.
TEST(AuthDateRule, CardDatesShowAsDisplayTextAndDisplayTextIsSentAsSeconds) {
    // Must be constructed before the first conversion and live to the end of the test, because the
    // seconds are worked out with the default zone.
    ShanghaiTime zone;
    // Input must be eight digits forming a real date; dots, dashes, 长期 and an empty text all give
    // 3099.1.1. So does 20150230, which is not rolled over into March, and 19791231, which shows
    // that well-formed dates can also be too early.
    const struct {
        const char* card;
        const char* display;
    } cards[] = {
        {"20150312", "2015.3.12"}, {"20400312", "2040.3.12"}, {"19791231", "3099.1.1"},   {"20150230", "3099.1.1"},
        {"长期", "3099.1.1"},      {"2015.3.12", "3099.1.1"}, {"2015-03-12", "3099.1.1"}, {"", "3099.1.1"},
    };
    for (const auto& c : cards)
        EXPECT_EQ(ATAuthDateRule::displayTextForCardDate(c.card), c.display) << c.card;
    // Refused texts convert to the seconds of 3099.1.1, the same value as a genuine 3099.1.1. The
    // seconds alone therefore can't tell a real long-term date from an unreadable one, which is
    // why the third column is checked separately. 35627788800 does not fit in 32 bits, so the
    // value has to travel as text or a 64-bit number.
    const struct {
        const char* display;
        const char* seconds;
        bool submittable;
    } sent[] = {
        {"2020.1.1", "1577808000", true},   {"2045.3.5", "2372256000", true},  {"1979.12.31", "35627788800", false},
        {"长期", "35627788800", false},     {"3099.1.1", "35627788800", true}, {"2015.2.30", "35627788800", false},
        {"20150312", "35627788800", false}, {"", "35627788800", false},
    };
    for (const auto& s : sent) {
        EXPECT_EQ(ATAuthDateRule::secondsTextForDisplayDate(s.display), s.seconds) << s.display;
        // An empty optional marks a text that must not be submitted, although the call above still
        // returns a number for it.
        EXPECT_EQ(ATAuthDateRule::submittableSeconds(s.display).has_value(), s.submittable) << s.display;
    }
}

// The pair holds name and card number for the front, issue date and expiry date for the back. Each
// field is read on its own, so a wrongly typed one becomes an empty text without spoiling its
// neighbour: a name of 42 gives "" while the number "1" is still returned.
TEST(AuthCardFields, RecognitionAnswersOfEveryShapeGiveTextsOrNothing) {
    using nlohmann::json;
    // The wrong shapes sit at three depths: "words" is a number, the field is a plain text where
    // an object is expected, and "words_result" itself is a text. The one-digit card number comes
    // through unchanged, so no length is checked at this stage.
    const struct {
        json result;
        IDCardSide side;
        std::pair<std::string, std::string> expected;
    } cases[] = {
        {{{"words_result", {{"姓名", {{"words", "王师傅"}}}, {"公民身份号码", {{"words", "11010519491231002X"}}}}}},
         IDCardSide::front,
         {"王师傅", "11010519491231002X"}},
        {{{"words_result", {{"姓名", {{"words", 42}}}, {"公民身份号码", {{"words", "1"}}}}}},
         IDCardSide::front,
         {"", "1"}},
        {{{"words_result", {{"签发日期", {{"words", "20150312"}}}}}}, IDCardSide::back, {"20150312", ""}},
        {{{"words_result", "not an object"}}, IDCardSide::back, {"", ""}},
        {{{"words_result", {{"签发日期", "20150312"}, {"失效日期", {{"words", "长期"}}}}}},
         IDCardSide::back,
         {"", "长期"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ATAuthCardController::fieldsOf(c.result, c.side), c.expected) << c.result.dump();
}

TEST(FaceActionLiveConfig, ReadsKnownVersionsAndRefusesConfigurationsWithoutAnAction) {
    // The configuration is a shared instance that is read again several times here, so every
    // successful read has to replace what the previous one left.
    auto& config = BDFaceActionLiveConfig::sharedInstance();
    EXPECT_TRUE(config.readConfiguration(
        R"({"version": "1.0.0", "policeCheck": 0, "localImageQuality": {"illumination": 40.9, "blur": "0.3"},
            "faceVerifyAction": ["eye", "nod", "mouth", 7], "faceVerifyActionOrder": "Random"})"));
    EXPECT_EQ(config.faceVerifyAction, (std::vector<int>{0, 1})) << "unknown names are left out";
    EXPECT_EQ(config.secType, 1) << "a 1.0.0 file is always type 1";
    // The fraction is cut off, not rounded: 40.9 becomes 40.
    EXPECT_EQ(config.localImageQuality_illumination, 40);
    // The blur arrives as the text "0.3" and is still read as a number.
    EXPECT_FLOAT_EQ(config.localImageQuality_blur, 0.3f);
    // Hands the values just read to the shared living model, which is what the next two checks
    // look at. A new read reaches that model after another call, as further down.
    config.initActionLive();
    EXPECT_TRUE(BDFaceLivingConfigModel::sharedInstance().isByOrder) << "only exactly \"random\" shuffles";
    // Follows the two accepted actions, not the four entries in the file.
    EXPECT_EQ(BDFaceLivingConfigModel::sharedInstance().numOfLiveness, 2);

    EXPECT_TRUE(config.readConfiguration(
        R"({"version": "2.0.1", "faceVerifyAction": ["yaw"], "faceVerifyActionOrder": "random"})"));
    EXPECT_EQ(config.secType, 0);
    config.initActionLive();
    EXPECT_FALSE(BDFaceLivingConfigModel::sharedInstance().isByOrder);

    // Builds a list of 10000 equal names. An oversized list is cut to kMaxActions and still
    // accepted, and since the names are all "eye", the full count also shows that duplicates are
    // kept.
    std::string many = R"({"version": "2.0.1", "faceVerifyAction": [)";
    for (int i = 0; i < 10000; ++i)
        many += std::string(i ? "," : "") + "\"eye\"";
    many += "]}";
    EXPECT_TRUE(config.readConfiguration(many));
    EXPECT_EQ(config.faceVerifyAction.size(), BDFaceActionLiveConfig::kMaxActions);

    // Five ways to fail: text that isn't JSON, an unlisted version, a text where the action array
    // belongs, an array with no usable name left, and a top-level array in place of an object.
    for (const char* bad : {"not json", R"({"version": "3.0", "faceVerifyAction": ["eye"]})",
                            R"({"version": "2.0.1", "faceVerifyAction": "eye"})",
                            R"({"version": "2.0.1", "faceVerifyAction": ["nod"]})", R"([1, 2])"}) {
        EXPECT_FALSE(config.readConfiguration(bad)) << bad;
        EXPECT_TRUE(config.setupError()) << bad;
    }
}

// The script supplies six answers (6, 20 twice from "a*2", 27, 13, 27), yet nine frames are sent.
// The kit adds a 38 before each of the two actions and a closing 0, which gives 38, 6, 20, 20, 27,
// 38, 13, 27, 0.
TEST(FaceLivenessKit, TheActionPartAsksEachActionReportsProgressAndPassesWithACrop) {
    // Puts time under the test's control, so the time-out further down is reached by advancing the
    // clock and not by waiting.
    TestClock clock;
    auto judge = std::make_shared<ScriptedFaceJudge>(ScriptedFaceJudge::parseScript("6,a*2,27,13,27"));
    FaceLivenessConfig::shared().setJudge(judge);
    ASSERT_EQ(FaceLivenessConfig::shared().loadModels(), 0);
    auto& kit = FaceLivenessAction::shared();
    kit.setActionList({0, 9, 1}, true, 5);
    EXPECT_EQ(kit.actions(), (std::vector<int>{0, 1})) << "an index outside 0-6 is left out";
    kit.start();
    auto frame = UIImage::imageWithCGImage(CGImage::create(8, 8));
    std::vector<unsigned> codes;
    std::size_t crops = 0;
    std::mutex mutex;
    for (int i = 0; i < 9; ++i) {
        // Frames go in one at a time: one that arrives while another is being judged is dropped,
        // and the sequence of codes would then have gaps.
        std::atomic<bool> done{false};
        kit.checkFrame(frame, CGRectZero, CGRectZero, [&](unsigned code, const std::vector<FaceLivenessCrop>& images) {
            // The answer may come on another thread, so the shared vector and counter are guarded.
            // The flag is set last, so the loop can't go on before both are updated.
            std::lock_guard lock(mutex);
            codes.push_back(code);
            crops += images.size();
            done = true;
        });
        while (!done)
            std::this_thread::yield();
    }
    EXPECT_EQ(codes, (std::vector<unsigned>{38, 6, 20, 20, 27, 38, 13, 27, 0}));
    // Summed over the nine answers, so a crop handed out more than once would show here.
    EXPECT_EQ(crops, 1u);
    std::atomic<bool> reported{false};
    // After the pass, both actions are counted as reached and the current index stays on the last
    // one, 1, without running past the end of the list.
    kit.reportProgress([&](float total, float reached, int current) {
        EXPECT_EQ(total, 2);
        EXPECT_EQ(reached, 2);
        EXPECT_EQ(current, 1);
        reported = true;
    });
    while (!reported)
        std::this_thread::yield();
    // An empty list never passes; the time-out starts the sequence over.
    kit.setActionList({}, true, 0);
    // 99 is a marker for "no answer yet"; it differs from the codes expected below, so the loop
    // can wait for it to change.
    std::atomic<unsigned> last{99};
    kit.checkFrame(frame, CGRectZero, CGRectZero, [&](unsigned code, const auto&) { last = code; });
    while (last == 99)
        std::this_thread::yield();
    EXPECT_EQ(last, 28u);
    kit.setActionList({0}, true, 1);
    last = 99;
    kit.checkFrame(frame, CGRectZero, CGRectZero, [&](unsigned code, const auto&) { last = code; });
    while (last == 99)
        std::this_thread::yield();
    // One second beyond the 15 s limit. The frame before it has already been answered, so the next
    // one is the first to see the late time.
    clock.advance(16);
    last = 99;
    kit.checkFrame(frame, CGRectZero, CGRectZero, [&](unsigned code, const auto&) { last = code; });
    while (last == 99)
        std::this_thread::yield();
    EXPECT_EQ(last, 36u) << "15 s without the action";
    // The configuration outlives the test, so the scripted judge is taken out again before the
    // next test uses the kit.
    FaceLivenessConfig::shared().setJudge(nullptr);
}

// A judge that holds its first frame until released: the camera's frames that come meanwhile are dropped, not
// queued, and once it is done the next frame is judged again.
TEST(FaceLivenessKit, FramesThatComeWhileOneIsJudgedAreDropped) {
    // The judge spins until it is released, which keeps one frame in progress for as long as the
    // test needs. The counter goes up after the wait, so it counts finished judgements. A test
    // using it has to set the release flag, or the judging call does not return.
    struct HeldJudge : FaceLivenessJudge {
        std::atomic<bool> release{false};
        std::atomic<int> judged{0};
        FaceJudgement judge(const UIImage&, CGRect, int) override {
            while (!release)
                std::this_thread::yield();
            ++judged;
            return {FaceLivenessCodeActionPassed, 1};
        }
    };
    auto judge = std::make_shared<HeldJudge>();
    FaceLivenessConfig::shared().setJudge(judge);
    ASSERT_EQ(FaceLivenessConfig::shared().loadModels(), 0);
    auto& kit = FaceLivenessAction::shared();
    // Two actions are needed: once the judge passes the first, the following frame has another
    // action to announce.
    kit.setActionList({0, 1}, true, 2);
    kit.start();
    auto frame = UIImage::imageWithCGImage(CGImage::create(480, 640));
    std::atomic<int> answered{0};
    auto count = [&](unsigned, const auto&) { ++answered; };
    // The first frame announces the action (38) without the judge; the second is held by it.
    kit.checkFrame(frame, CGRectZero, CGRectZero, count);
    while (answered < 1)
        std::this_thread::yield();
    // The kit is shared and its counter carries over from earlier use, so the test compares a
    // difference and not the absolute count.
    const std::size_t skippedBefore = kit.skippedFrames();
    kit.checkFrame(frame, CGRectZero, CGRectZero, count);
    for (int i = 0; i < 30; ++i)
        kit.checkFrame(frame, CGRectZero, CGRectZero, count);
    // Read while the judge is still held. After the release, some of the 30 frames could have been
    // accepted and the number would depend on timing.
    EXPECT_EQ(kit.skippedFrames() - skippedBefore, 30u);
    judge->release = true;
    while (answered < 2)
        std::this_thread::yield();
    kit.checkFrame(frame, CGRectZero, CGRectZero, count);
    while (answered < 3)
        std::this_thread::yield();
    EXPECT_EQ(judge->judged, 1) << "the third frame announced the next action";
    // 33 frames were sent (1 + 1 + 30 + 1) and three were answered: a dropped frame gets no
    // callback at all.
    EXPECT_EQ(answered, 3);
    FaceLivenessConfig::shared().setJudge(nullptr);
}

TEST(IDCardTesseract, FieldsAreFoundByTheirCaptions) {
    // Spaces that the recogniser puts inside a name are removed, and the closing x of the card
    // number is raised to a capital. The review below refuses a lower-case x.
    const auto front = TesseractIDCardRecognizer::fieldsFromText(
        "姓名 王 师傅\n性别 男 民族 汉\n住址 上海市浦东新区\n公民身份号码 31011519800101123x\n", IDCardSide::front);
    EXPECT_EQ(front["words_result"]["姓名"]["words"], "王师傅");
    EXPECT_EQ(front["words_result"]["公民身份号码"]["words"], "31011519800101123X");
    const auto tooLong =
        TesseractIDCardRecognizer::fieldsFromText("公民身份号码 3101151980010112345\n", IDCardSide::front);
    // The field is left out entirely, neither cut to 18 digits nor given as an empty text. The
    // check uses contains because indexing a const json object with a missing key is undefined.
    EXPECT_FALSE(tooLong["words_result"].contains("公民身份号码")) << "19 digits are no number";
    // One printed line yields two fields: it is split at the hyphen and the dots are dropped,
    // giving the eight-digit form that the date rule accepts.
    const auto back = TesseractIDCardRecognizer::fieldsFromText("签发机关 浦东分局\n有效期限 2015.03.12-2035.03.12\n",
                                                                IDCardSide::back);
    EXPECT_EQ(back["words_result"]["签发日期"]["words"], "20150312");
    EXPECT_EQ(back["words_result"]["失效日期"]["words"], "20350312");
    const auto longTerm = TesseractIDCardRecognizer::fieldsFromText("有效期限 2015.03.12-长期\n", IDCardSide::back);
    // The long-term marker is passed on as text; the date rule then shows it as 3099.1.1.
    EXPECT_EQ(longTerm["words_result"]["失效日期"]["words"], "长期");
}

TEST(FakeRealNameReview, RefusesSubmissionsTheReviewCannotTake) {
    // A complete submission that is accepted. The cases below each change one value of it, so a
    // refusal can be put down to that value.
    nlohmann::json good = {{"name", "王师傅"},      {"card_no", "11010519491231002X"}, {"stime", "1426089600"},
                           {"etime", "2057126400"}, {"card_front_pic", "u1"},          {"card_reverse_pic", "u2"},
                           {"face_info", "u3"}};
    // A result that tests false means there is no reason to refuse.
    EXPECT_FALSE(fakeservice::FakeRealName::refusalOf(good));
    // The card numbers have 17 characters, 19 characters and a lower-case x. The start time is set
    // equal to the end time, so the period must have some length. The rest are a non-numeric time,
    // empty texts and a null picture.
    const struct {
        const char* key;
        nlohmann::json value;
    } bad[] = {{"card_no", "11010519491231002"},
               {"card_no", "11010519491231002XX"},
               {"card_no", "11010519491231002x"},
               {"stime", "2057126400"},
               {"etime", "abc"},
               {"face_info", ""},
               {"card_front_pic", nullptr},
               {"name", ""}};
    for (const auto& b : bad) {
        // A fresh copy per case, so that one bad value does not carry over into the next.
        auto params = good;
        params[b.key] = b.value;
        EXPECT_TRUE(fakeservice::FakeRealName::refusalOf(params)) << b.key << " " << b.value.dump();
    }
}

// Runs the recogniser on rendered pictures, where the earlier test feeds ready text to the field
// search. A failure here alone points to the image reading and not to the caption rules.
TEST(IDCardTesseract, ReadsTheFieldsOfRenderedCardSides) {
    TesseractIDCardRecognizer recognizer;
    auto front = IDCardFixtures::cardPicture(IDCardFixtures::frontLines());
    auto read = recognizer.recognise(*front, IDCardSide::front);
    // Stops the test before value() is used on a failed result, and prints the recogniser's own
    // error.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value()["words_result"]["公民身份号码"]["words"], "11010519491231002X") << read.value().dump();
    EXPECT_EQ(read.value()["words_result"]["姓名"]["words"], "王师傅") << read.value().dump();
    auto back = IDCardFixtures::cardPicture(IDCardFixtures::backLines());
    auto dates = recognizer.recognise(*back, IDCardSide::back);
    ASSERT_TRUE(dates) << dates.error();
    EXPECT_EQ(dates.value()["words_result"]["签发日期"]["words"], "20150312") << dates.value().dump();
    EXPECT_EQ(dates.value()["words_result"]["失效日期"]["words"], "20350312") << dates.value().dump();
    // A picture without a card's text gives no fields (the page then says "扫描失败，请重试").
    auto blank = recognizer.recognise(*IDCardFixtures::cardPicture({}), IDCardSide::front);
    // Finding nothing counts as a successful reading with an empty object; an error is kept for a
    // recogniser that could not run.
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank.value()["words_result"].empty());
}
