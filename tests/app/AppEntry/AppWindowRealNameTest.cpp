// The scanner and the real-name flow in the real executable's window: the message tab's scan button opens the
// scanner over the file camera, which reads the QR code the camera's movie shows from its first second on; a
// member who is not verified opens real-name verification from the system notice's link, photographs both sides
// of the card (the ID-card kit's scripted twin reads them), confirms the data and a trade, passes the face check
// (the face kit's scripted twin) and submits: the account waits for review, and the pushed approval verifies it.
// The back camera shows the rendered card; the face step also runs with dlib's judge on the drawn face's movie,
// and without a face until the time-out panel.
#include "AppWindowDriver.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

const std::string kCameraFixtures = QUILLORY_CAMERA_FIXTURES;

// Keeps the run's pictures where QUILLORY_SCREENSHOT_DIR says, for people to look at.
void keepShots(const Script& s, const std::vector<std::string>& names) {
    const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
    if (!dir || !*dir)
        return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& name : names)
        std::filesystem::copy_file(s.path(name), std::filesystem::path(dir) / ("window-" + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
}

// The ID-card kit's scripted answers for both sides (the portrait side's `number`), written into the sandbox.
std::string cardAnswers(const TestSandbox& sandbox, const std::string& number = "11010519491231002X") {
    const std::string answers = sandbox.path("idcard.json");
    std::ofstream(answers)
        << R"([{"words_result": {"姓名": {"words": "王师傅"}, "公民身份号码": {"words": ")" << number
        << R"("}}}, {"words_result": {"签发日期": {"words": "20150312"}, "失效日期": {"words": "20350312"}}}])";
    return answers;
}

// Colours of the verification's pages: each step's disc at the top (yellow once its step has come, grey before), a
// card slot's pale yellow until a picture fills it, the grey of the camera's picture (and of the card's photo at a
// slot's left edge), and the notices' grey date pill.
constexpr std::uint32_t kStepCome = 0xFFD101, kStepToCome = 0xEEEEEE, kEmptySlot = 0xFFF8D6, kCameraGrey = 0x6D6D6D,
                        kNoticePill = 0xF1F2F7, kGreyedButton = 0xDEDEDE;

// From the message tab of a member who is not verified to the card step: the system notices' row, then the older
// notice's link (the first step's disc yellow, both slots empty), each page at rest after its push.
Script& toCardStep(Script& s) {
    s.tap(187, 395).waitColour(140, 116, kNoticePill, kScreenLimit).waitStill().shot("rn-notices");
    s.tap(60, 275).waitColour(176, 108, kStepToCome, kScreenLimit).waitColour(76, 108, kStepCome, kScreenLimit);
    return s.waitColour(75, 235, kEmptySlot, kScreenLimit).waitStill().shot("rn-card");
}

// One side of the card from the card step: its slot (at `slotY`) opens the kit's camera page (the camera's grey where
// the card page is white), shot as `captureShot` when named; the shutter, and back on the card page (at rest) the
// photo fills the slot's left edge (at `edgeY`) once the side was read.
Script& photographSide(Script& s, double slotY, double edgeY, const std::string& captureShot = "") {
    s.tap(187, slotY).waitColour(20, 100, kCameraGrey, kScreenLimit);
    if (!captureShot.empty())
        s.shot(captureShot);
    return s.tap(187, 716).waitColour(20, 100, 0xFFFFFF, kScreenLimit).waitColour(75, edgeY, kCameraGrey, kScreenLimit);
}

// From the card step with both sides read ("提交" yellow): the information step (its second disc yellow, "确定"
// greyed), "木工" ("确定" turns yellow) and "确定", which leads to the face step.
Script& confirmTrade(Script& s, const std::string& infoShot = "") {
    s.waitColour(60, 745, kButton, kScreenLimit).waitStill().tap(187, 744);
    s.waitColour(176, 108, kStepCome, kScreenLimit).waitColour(60, 745, kGreyedButton, kScreenLimit).waitStill();
    if (!infoShot.empty())
        s.shot(infoShot);
    return s.tap(52, 532).waitColour(60, 745, kButton, kScreenLimit).tap(187, 744);
}

// From the message tab of a member who is not verified to the face step: the card step, both sides of the card
// (the kit's scripted twin reads them), "提交", "木工" and "确定".
Script& toFaceStep(Script& s) {
    toCardStep(s);
    photographSide(s, 303, 235, "rn-capture").waitStill().shot("rn-front");
    photographSide(s, 574, 510).waitStill().shot("rn-both");
    return confirmTrade(s, "rn-info");
}

// The face step is up: its third disc turned yellow, and the camera's pictures reach the check (which then asks
// for the first action: its demonstration starts).
Script& faceStepShown(Script& s) {
    return s.waitColour(278, 116, kStepCome, kScreenLimit).waitLog("face check: demonstrating action 0", kScreenLimit);
}

} // namespace

TEST_F(AppWindow, TheMessageTabsScanButtonOpensTheScannerWhichReadsTheCamerasQRCode) {
    Script s = script();
    // The scan button sits at the right end of the message tab's title bar (44 x 44, 4 from the edge).
    // The two pictures of the tab compared below are taken once its rows' pictures have come.
    s.firstLaunchSignedInOnMessageTab()
        .messageRowPicturesShown()
        .shot("message-tab")
        .tap(349, 66)
        .waitColour(10, 100, 0x3E3E3E, kScreenLimit) // the scanner's dark page
        .shot("scan-open")
        .waitLog("scanner: read a code", kScreenLimit)
        .shot("scan-read");
    // Swipe down anywhere leaves the page: the message tab's yellow header, at rest.
    s.drag(187, 300, 187, 520).messageListShown().messageRowPicturesShown().waitStill().shot("scan-left");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_CAMERA_BACK", kCameraFixtures + "/code_qr_1s.mp4"}});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    EXPECT_NE(app.output().find("scanner: read a code of 23 bytes"), std::string::npos) << app.output();
    auto tab = readPNG(s.path("message-tab")), open = readPNG(s.path("scan-open")), read = readPNG(s.path("scan-read")),
         left = readPNG(s.path("scan-left"));
    ASSERT_TRUE(tab && open && read && left);
    EXPECT_GT(differingPixels(*tab, *open, 0, 812), 50000) << "the scanner covers the tab";
    // The crop square shows the code the camera saw (the picture keeps it once recognition stopped): its black
    // modules fill much of the square. (The camera's first picture may already be up in the "scan-open" shot.)
    int dark = 0;
    for (int y = 318; y < 493; ++y)
        for (int x = 100; x < 275; ++x)
            dark += pixelNear(*read, x, y, 0x000000, 40);
    EXPECT_GT(dark, 5000) << "no code in the crop square";
    EXPECT_LT(differingPixels(*tab, *left, 0, 812), 5000)
        << "swiped down: back on the message tab; the shots differ by " << describeDifference(*tab, *left, 0, 812);
    keepShots(s, {"scan-open", "scan-read"});
}

TEST_F(AppWindow, AMemberWhoIsNotVerifiedGoesThroughRealNameVerificationFromTheSystemNotice) {
    const std::string answers = cardAnswers(sandbox);
    Script s = script();
    s.firstLaunchSignedInOnMessageTab().shot("rn-tab");
    // The face check (scripted), the three uploads and the submission, then the flow closes: the notices' grey date
    // pill at the top and the plain white foot (where the face step has its pattern) are back.
    // The first action's demonstration plays over the circle: a frame of it drawn in the window (it plays 3 s, and a
    // busy main thread may draw none of them at a given point in time, so the app's line stands for the frame).
    toFaceStep(s).waitLog("face check: demonstration of action 0 drawn", kScreenLimit).shot("rn-demonstration");
    s.shot("rn-face").waitColour(140, 116, 0xF1F2F7, 60).waitColour(50, 800, 0xFFFFFF, 30);
    s.shot("rn-submitted");
    // The review's approval arrives as a pushed command and the refreshed account is stored: the script, and with it
    // the app, ends there.
    s.waitLog("account: refreshed on the service's command", kScreenLimit);
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_FAKE_AUTH_STATUS", "0"},
                    {"QUILLORY_FAKE_AUTH_APPROVAL_SECONDS", "3"},
                    {"QUILLORY_IDCARD_SCRIPT", answers},
                    {"QUILLORY_CAMERA_BACK", kCameraFixtures + "/card_front.mp4"},
                    {"QUILLORY_FACE_SCRIPT", "a*3,27,a*3,27,a"}});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    const std::string database = sandbox.home() + "/Documents/CommonDB";
    const std::string status = "SELECT authStatus FROM AccountTable WHERE uid = 10001";
    const std::vector<std::string> shots = {"rn-tab",  "rn-notices", "rn-card", "rn-capture",       "rn-front",
                                            "rn-both", "rn-info",    "rn-face", "rn-demonstration", "rn-submitted"};
    keepShots(s, shots);
    for (const auto& name : shots)
        EXPECT_TRUE(readPNG(s.path(name))) << name;
    auto card = readPNG(s.path("rn-card")), front = readPNG(s.path("rn-front")), both = readPNG(s.path("rn-both"));
    ASSERT_TRUE(card && front && both);
    EXPECT_GT(differingPixels(*card, *front, 200, 420), 5000) << "the portrait side's picture fills its slot";
    EXPECT_GT(differingPixels(*front, *both, 420, 700), 5000) << "the emblem side's picture fills its slot";
    auto submitted = readPNG(s.path("rn-submitted")), notices = readPNG(s.path("rn-notices"));
    ASSERT_TRUE(submitted && notices);
    EXPECT_LT(differingPixels(*notices, *submitted, 44, 812), 3000) << "submitted: the flow closed";
    // The member started unverified (0); submitted, the review approved it and pushed the result (1), and the
    // refreshed account was stored.
    EXPECT_EQ(queryRows(database, status), std::vector<std::string>{"1"}) << app.output();
    // Each action of the bundle's sequence (blink, then mouth) was demonstrated before it was checked.
    EXPECT_NE(app.output().find("face check: demonstrating action 0"), std::string::npos) << app.output();
    EXPECT_NE(app.output().find("face check: demonstrating action 1"), std::string::npos) << app.output();
}

TEST_F(AppWindow, DlibsJudgePassesTheDrawnFaceOfTheFrontCameraAndTheVerificationIsSubmitted) {
    if (!std::filesystem::exists("/usr/share/dlib/shape_predictor_68_face_landmarks.dat"))
        GTEST_SKIP() << "dlib's model (libdlib-data) is not installed";
    Script s = script();
    s.firstLaunchSignedInOnMessageTab();
    // The drawn face blinks and opens its mouth within each ten-second loop of its movie.
    // Passed, each action after its demonstration, and submitted: the notices page is back.
    faceStepShown(toFaceStep(s))
        .shot("rn-real-face")
        .waitColour(140, 116, 0xF1F2F7, 90)
        .waitColour(50, 800, 0xFFFFFF, 30);
    s.shot("rn-real-submitted");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_FAKE_AUTH_STATUS", "0"},
                    {"QUILLORY_FAKE_AUTH_APPROVAL_SECONDS", "600"},
                    {"QUILLORY_IDCARD_SCRIPT", cardAnswers(sandbox)},
                    {"QUILLORY_CAMERA_FRONT", kCameraFixtures + "/face_actions.mp4"}});
    ASSERT_EQ(app.wait(200), 0) << app.output();
    keepShots(s, {"rn-real-face", "rn-real-submitted"});
    auto face = readPNG(s.path("rn-real-face")), submitted = readPNG(s.path("rn-real-submitted")),
         notices = readPNG(s.path("rn-notices"));
    ASSERT_TRUE(face && submitted && notices);
    EXPECT_GT(differingPixels(*notices, *face, 44, 812), 20000) << "the face step is up";
    EXPECT_LT(differingPixels(*notices, *submitted, 44, 812), 3000) << "passed and submitted: the flow closed";
    EXPECT_EQ(
        queryRows(sandbox.home() + "/Documents/CommonDB", "SELECT authStatus FROM AccountTable WHERE uid = 10001"),
        std::vector<std::string>{"2"})
        << "waiting for review";
}

TEST_F(AppWindow, FifteenSecondsWithoutAFaceShowTheTimeOutPanelWhoseRestartChecksAgain) {
    if (!std::filesystem::exists("/usr/share/dlib/shape_predictor_68_face_landmarks.dat"))
        GTEST_SKIP() << "dlib's model (libdlib-data) is not installed";
    Script s = script();
    s.firstLaunchSignedInOnMessageTab();
    // The front camera plays the colour bands, which show no face: the blink is never seen.
    // Fifteen seconds after the first action was asked, the dimming view greys the white screen.
    faceStepShown(toFaceStep(s)).shot("rn-noface").waitColour(10, 200, 0xA6A6A6, 40).shot("rn-timeout");
    // "重新采集" (382.5 points down the page, below the 88-point bar) hides the panel and asks for the first action
    // again.
    s.tap(187, 492).waitColour(10, 200, 0xFFFFFF, 10).shot("rn-restarted");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_FAKE_AUTH_STATUS", "0"},
                    {"QUILLORY_IDCARD_SCRIPT", cardAnswers(sandbox)},
                    {"QUILLORY_CAMERA_FRONT", kCameraFixtures + "/camera_front.mp4"}});
    ASSERT_EQ(app.wait(200), 0) << app.output();
    keepShots(s, {"rn-noface", "rn-timeout", "rn-restarted"});
    auto noface = readPNG(s.path("rn-noface")), timeout = readPNG(s.path("rn-timeout")),
         restarted = readPNG(s.path("rn-restarted"));
    ASSERT_TRUE(noface && timeout && restarted);
    // Below the panel the dimming view greys the white screen.
    EXPECT_GT(differingPixels(*noface, *timeout, 560, 800), 50000) << "the panel is up";
    EXPECT_LT(differingPixels(*noface, *restarted, 560, 800), 5000) << "the panel is gone";
}

TEST_F(AppWindow, ASubmissionTheServiceRefusesIsNotUnderReviewAndOffersToSubmitAgain) {
    Script s = script();
    s.firstLaunchSignedInOnMessageTab();
    // Eighteen characters, but not a card number: the service refuses it after the uploads, and the yellow
    // "重新提交" shows (however long a busy machine takes for the face check and the uploads; an idle one may be
    // done before the page's first picture, so no picture of the step stands for "before the answer").
    toFaceStep(s).shot("rn-face-open").waitColour(100, 736, 0xFFC300, 60).shot("rn-refused");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_FAKE_AUTH_STATUS", "0"},
                    {"QUILLORY_IDCARD_SCRIPT", cardAnswers(sandbox, "11010519491231002A")},
                    {"QUILLORY_FACE_SCRIPT", "a*3,27,a*3,27,a"}});
    ASSERT_EQ(app.wait(200), 0) << app.output();
    keepShots(s, {"rn-face-open", "rn-refused"});
    auto refused = readPNG(s.path("rn-refused")), notices = readPNG(s.path("rn-notices"));
    ASSERT_TRUE(refused && notices);
    EXPECT_GT(differingPixels(*notices, *refused, 44, 812), 20000) << "the face step stays up";
    // "重新提交": a yellow button of 182 x 44, 54 points above the bottom, centred.
    int yellow = 0;
    for (int y = 714; y < 758; ++y)
        for (int x = 97; x < 278; ++x)
            yellow += pixelNear(*refused, x, y, 0xFFC300);
    EXPECT_GT(yellow, 5000) << "the retry button shows";
    // The member started unverified (0) and stays so: a refused submission does not wait for review (2).
    EXPECT_EQ(
        queryRows(sandbox.home() + "/Documents/CommonDB", "SELECT authStatus FROM AccountTable WHERE uid = 10001"),
        std::vector<std::string>{"0"})
        << "a refused submission does not wait for review";
}

// A person at a desk with the defaults: the card step's camera shows the card's portrait side, then its emblem side
// when the page asks for it, Tesseract reads both, and the verification reaches its submission (the face check
// scripted here; dlib's judge on the drawn face has its own case above).
TEST_F(AppWindow, WithTheDefaultCameraAndRecogniserBothCardSidesAreReadAndTheVerificationIsSubmitted) {
    Script s = script();
    s.firstLaunchSignedInOnMessageTab();
    toCardStep(s);
    // Each side's slot, the kit's shutter, then the recogniser's reading fills the slot.
    photographSide(s, 303, 235, "rn-capture-portrait").waitStill().shot("rn-front");
    photographSide(s, 574, 510, "rn-capture-emblem").waitStill().shot("rn-both");
    confirmTrade(s);
    s.waitColour(140, 116, 0xF1F2F7, 90).waitColour(50, 800, 0xFFFFFF, 30).shot("rn-submitted");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_FAKE_AUTH_STATUS", "0"},
                    {"QUILLORY_FAKE_AUTH_APPROVAL_SECONDS", "600"},
                    {"QUILLORY_FACE_SCRIPT", "a*3,27,a*3,27,a"}});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    keepShots(s, {"rn-capture-portrait", "rn-capture-emblem", "rn-front", "rn-both", "rn-submitted"});
    auto card = readPNG(s.path("rn-card")), portrait = readPNG(s.path("rn-capture-portrait")),
         emblem = readPNG(s.path("rn-capture-emblem")), front = readPNG(s.path("rn-front")),
         both = readPNG(s.path("rn-both"));
    ASSERT_TRUE(card && portrait && emblem && front && both) << app.output();
    EXPECT_GT(differingPixels(*portrait, *emblem, 250, 560), 5000) << "the camera showed the side each page asked for";
    EXPECT_GT(differingPixels(*card, *front, 200, 420), 5000) << "the portrait side was read and fills its slot";
    EXPECT_GT(differingPixels(*front, *both, 420, 700), 5000) << "the emblem side was read and fills its slot";
    EXPECT_EQ(
        queryRows(sandbox.home() + "/Documents/CommonDB", "SELECT authStatus FROM AccountTable WHERE uid = 10001"),
        std::vector<std::string>{"2"})
        << "submitted: waiting for review\n"
        << app.output();
}
