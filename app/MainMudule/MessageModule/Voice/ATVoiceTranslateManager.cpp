// The speech-to-text queue.
#include "MainMudule/MessageModule/Voice/ATVoiceTranslateManager.h"

#include "MainMudule/MessageModule/Voice/ATAudioConvertHelper.h"
#include "foundation/Json.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioFileReader.h"

#include <algorithm>
#include <cassert>

namespace {
// Upper bound handed to readFile for one recording: 33,554,432 bytes. With 16 kHz mono audio at
// two bytes a sample, 32,000 bytes a second, that would be about 17 minutes.
constexpr std::size_t kMaxFedBytes = 32u * 1024 * 1024;

// The size test must come first: the sizes are unsigned, so a text shorter than the tail would
// make the subtraction wrap to a huge offset.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

std::shared_ptr<ATVoiceTranslateManager> ATVoiceTranslateManager::sharedManager() {
    // The pointer is allocated once and not freed, so this instance keeps a strong reference for
    // the life of the process and its destructor does not run at exit.
    static auto* manager = new std::shared_ptr<ATVoiceTranslateManager>(create());
    return *manager;
}

// The constructor is private, which rules out make_shared. The object must still be owned by a
// shared_ptr, because the queue steps use weak_from_this and recognize uses shared_from_this.
std::shared_ptr<ATVoiceTranslateManager> ATVoiceTranslateManager::create() {
    return std::shared_ptr<ATVoiceTranslateManager>(new ATVoiceTranslateManager());
}

ATVoiceTranslateManager::ATVoiceTranslateManager()
    : convertQueue_(dispatch_queue_create("com.zorv.id.voiceTranslate.convert")) {}

// The delegate is detached before cancel so that the kit cannot call back into an object being
// destroyed. Unlike clearManager, this sends no report for the item in hand.
ATVoiceTranslateManager::~ATVoiceTranslateManager() {
    isTranslate_ = false;
    if (speechRecognizer_) {
        speechRecognizer_->setDelegate(nullptr);
        speechRecognizer_->cancel();
    }
    if (isSpeechKitSetup_)
        SpeechKit::shutdown();
}

// Both extensions are four characters long, hence the fixed cut: "a/b.m4a" gives "a/b.wav". The
// match is case-sensitive, so "a/b.AAC" gives an empty string.
std::string ATVoiceTranslateManager::wavPathForVoicePath(const std::string& path) {
    for (const char* extension : {".aac", ".m4a"})
        if (endsWith(path, extension))
            return path.substr(0, path.size() - 4) + ".wav";
    return {};
}

void ATVoiceTranslateManager::translateVoiceWithList(const std::vector<std::shared_ptr<ATAudioItem>>& list,
                                                     ATAudioCallback callbackHandle) {
    assert(RunLoop::isMainThread());
    std::vector<std::shared_ptr<ATAudioItem>> items;
    for (const auto& item : list)
        if (item) {
            item->callbackHandle = callbackHandle;
            items.push_back(item);
        }
    if (items.empty())
        return;
    // During a run only the first item of the request is reported as started at once; the others
    // wait for their turn. Items are matched by guid against the waiting queue, which grows as the
    // loop goes: with a and b waiting, a request for b, c, c leaves a, b, c.
    if (isTranslate_) {
        ATAudioItemReport(items.front(), false, 0);
        for (const auto& item : items) {
            const bool queued =
                std::any_of(dataList_.begin(), dataList_.end(), [&](const auto& q) { return q->guid == item->guid; });
            if (!queued)
                dataList_.push_back(item);
        }
        return;
    }
    isTranslate_ = true;
    if (auto current = currentAudio_) {
        currentAudio_.reset();
        ATAudioItemReport(current, false, 2);
    }
    dataList_.assign(items.begin(), items.end());
    beginTranslateVoice();
}

void ATVoiceTranslateManager::beginTranslateVoice() {
    // A new number for each item makes a conversion or a posted step left from an earlier item
    // fail its comparison with run_.
    ++run_;
    translateText_.reset();
    if (dataList_.empty()) {
        endTranslateVoice();
        return;
    }
    currentAudio_ = dataList_.front();
    dataList_.pop_front();
    // The local copy keeps the item alive through its own callback and lets the check below see
    // whether that callback changed currentAudio_. The queue is already popped, so of two items
    // the first is reported with false and the second with true.
    auto item = currentAudio_;
    ATAudioItemReport(item, dataList_.empty(), 0);
    if (currentAudio_ != item)
        return; // the callback cleared or replaced the run
    if (!isSpeechKitSetup_)
        delayInitSpeechKit();
    chooseFileAndRecognize();
}

// The kit starts synchronously, so the item is recognised as soon as its file is ready.
void ATVoiceTranslateManager::delayInitSpeechKit() {
    isSpeechKitSetup_ = true;
    SpeechKit::setup();
}

void ATVoiceTranslateManager::chooseFileAndRecognize() {
    const std::string path = currentAudio_->filepath;
    const std::string wav = wavPathForVoicePath(path);
    if (wav.empty())
        return recognize(path);
    // A WAV left by an earlier conversion is reused, so a message is converted only when no such
    // file exists.
    if (NSFileManager::defaultManager().fileExistsAtPath(wav))
        return recognize(wav);
    const std::uint64_t run = run_;
    std::weak_ptr<ATVoiceTranslateManager> weak = weak_from_this();
    // Conversion runs off the main thread, then hops back because recognize and run_ belong to the
    // main thread. The weak pointer lets the manager go away meanwhile, and the run number drops a
    // result whose run has moved on. If conversion fails, the original file is fed instead.
    dispatch_async(convertQueue_, [weak, run, path, wav] {
        const bool converted = ATAudioConvertHelper::convertAccToWavWithInputPath(path, wav) == 0;
        dispatch_async(dispatch_get_main_queue(), [weak, run, path, wav, converted] {
            auto self = weak.lock();
            if (self && self->run_ == run)
                self->recognize(converted ? wav : path);
        });
    });
}

void ATVoiceTranslateManager::recognize(const std::string& path) {
    if (!speechRecognizer_) {
        // The recogniser is fetched and configured once, then kept until clearManager. Without
        // one, the item completes through onCompleted with an error, so it is reported as 3 and
        // the queue still moves on.
        speechRecognizer_ = SpeechRecognizer::sharedInstance();
        if (!speechRecognizer_)
            return onCompleted({kSpeechErrorNotStarted, "speech kit not set up"});
        speechRecognizer_->setDelegate(shared_from_this());
        speechRecognizer_->setParameter("16000", kSpeechParameterSampleRate);
        speechRecognizer_->setParameter("-1", kSpeechParameterAudioSource);
    }
    speechRecognizer_->startListening();
    // An unreadable file writes no audio; the kit's completion decides the item.
    auto bytes = AudioFileReader::readFile(path, kMaxFedBytes);
    if (bytes)
        speechRecognizer_->writeAudio(*bytes);
    speechRecognizer_->stopListening();
}

// The recognised text sits in the first key of each dictionary, not in its value: that key is
// itself JSON. A key of {"ws":[{"cw":[{"w":"你"}]},{"cw":[{"w":"好"}]}]} appends 你 and then 好.
// Malformed parts are skipped one by one, and words add up over successive calls until the next
// item starts.
void ATVoiceTranslateManager::onResults(const std::vector<nlohmann::json>& results, bool) {
    for (const auto& dict : results) {
        if (!dict.is_object() || dict.empty())
            continue;
        auto parsed = Json::parse(dict.begin().key());
        if (!parsed || !parsed->is_object())
            continue;
        const auto ws = parsed->value("ws", nlohmann::json::array());
        if (!ws.is_array())
            continue;
        for (const auto& element : ws) {
            if (!element.is_object() || !element.contains("cw") || !element["cw"].is_array() || element["cw"].empty())
                continue;
            // Only the first entry of cw is used; further entries are ignored.
            const auto& first = element["cw"][0];
            if (!first.is_object() || !first.contains("w") || !first["w"].is_string())
                continue;
            const std::string word = first["w"].get<std::string>();
            if (!word.empty()) {
                if (!translateText_)
                    translateText_.emplace();
                translateText_->append(word);
            }
        }
    }
}

void ATVoiceTranslateManager::onCompleted(const SpeechError& error) {
    // A completion that arrives with no item in hand is ignored, so it neither reports nor
    // advances the queue.
    auto item = currentAudio_;
    if (!item)
        return;
    // Cleared before the report, so translating() already reads false inside the last item's
    // callback.
    if (dataList_.empty())
        isTranslate_ = false;
    long status = 3;
    if (error.errorCode == 0) {
        // Recognition without any words still counts as success: the text is empty and the status
        // is 1.
        item->translateText = translateText_.value_or("");
        status = 1;
    }
    // Let go before the callback runs; otherwise a clearManager call from inside it would report
    // the same item again with status 2.
    currentAudio_.reset();
    ATAudioItemReport(item, dataList_.empty(), status);
    scheduleNext();
}

// Posting lets the kit's completion call return before the next item starts the recogniser. It
// posts even when the queue is empty, since beginTranslateVoice is what then ends the run and
// shuts the kit down.
void ATVoiceTranslateManager::scheduleNext() {
    const std::uint64_t run = run_;
    std::weak_ptr<ATVoiceTranslateManager> weak = weak_from_this();
    RunLoop::main().post([weak, run] {
        auto self = weak.lock();
        if (self && self->run_ == run)
            self->beginTranslateVoice();
    });
}

void ATVoiceTranslateManager::endTranslateVoice() {
    if (auto current = currentAudio_) {
        currentAudio_.reset();
        ATAudioItemReport(current, true, 2);
    }
    dataList_.clear();
    clearManager();
}

void ATVoiceTranslateManager::clearManager() {
    // Bumped first, so conversions and posted steps still under way find a different number and do
    // nothing.
    ++run_;
    isTranslate_ = false;
    if (auto current = currentAudio_) {
        currentAudio_.reset(); // reported once: a later request does not report it again
        // Reported before the queue is emptied, so the flag is false if items were still waiting.
        // Those waiting items are dropped without a report.
        ATAudioItemReport(current, dataList_.empty(), 2);
    }
    dataList_.clear();
    if (speechRecognizer_) {
        // Detaching first keeps the cancel from coming back as a completion. Dropping the pointer
        // and the setup flag makes the next run set up the kit and configure the recogniser anew.
        speechRecognizer_->setDelegate(nullptr);
        speechRecognizer_->cancel();
        speechRecognizer_.reset();
    }
    if (isSpeechKitSetup_) {
        isSpeechKitSetup_ = false;
        SpeechKit::shutdown();
    }
}
