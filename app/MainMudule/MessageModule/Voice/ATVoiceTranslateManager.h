// ATVoiceTranslateManager: turns voice messages into text. It queues voice items, converts each recorded AAC
// file into a 16 kHz mono WAV file beside it (on a background queue), feeds that to the speech-recognition kit,
// collects the recognised words and reports each item through its callback: 0 started, then 1 recognised (its
// `translateText` holds the words, possibly none) or 3 failed; 2 when a run is cleared under it.
//
// A run: a request while idle -> the kit starts with the first item -> each item in turn, the next one taken on
// the run-loop turn after the previous completed -> the queue runs out -> the kit shuts down. A request during a
// run appends the items it does not already hold. clearManager ends the run at once and reports the item in hand
// (once: the item is let go). Steps of a run that was cleared or superseded are dropped.
//
// Main thread: requests, kit callbacks and reports. The conversation screen makes its own instance (create());
// sharedManager is offered for others.
#pragma once

#include "MainMudule/MessageModule/Voice/ATAudioItem.h"
#include "foundation/Dispatch.h"
#include "kits/speech/SpeechRecognizer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATVoiceTranslateManager : public SpeechRecognizerDelegate,
                                public std::enable_shared_from_this<ATVoiceTranslateManager> {
public:
    static std::shared_ptr<ATVoiceTranslateManager> sharedManager();
    static std::shared_ptr<ATVoiceTranslateManager> create();
    ~ATVoiceTranslateManager() override;

    void translateVoiceWithList(const std::vector<std::shared_ptr<ATAudioItem>>& list, ATAudioCallback callbackHandle);
    bool translating() const { return isTranslate_; }
    void clearManager();

    // The WAV file fed for a voice file: the path with its final ".aac" or ".m4a" extension (and nothing else in
    // the path) replaced by ".wav"; empty for any other file, which is fed as it is.
    static std::string wavPathForVoicePath(const std::string& path);

    void onResults(const std::vector<nlohmann::json>& results, bool isLast) override;
    void onCompleted(const SpeechError& error) override;

    const std::shared_ptr<ATAudioItem>& currentAudio() const { return currentAudio_; }
    const std::deque<std::shared_ptr<ATAudioItem>>& dataList() const { return dataList_; }

private:
    ATVoiceTranslateManager();
    void beginTranslateVoice();
    void delayInitSpeechKit();
    void chooseFileAndRecognize();
    void recognize(const std::string& path);
    void endTranslateVoice();
    void scheduleNext();

    bool isTranslate_ = false;
    bool isSpeechKitSetup_ = false;
    std::deque<std::shared_ptr<ATAudioItem>> dataList_;
    std::shared_ptr<ATAudioItem> currentAudio_;
    std::optional<std::string> translateText_;
    std::shared_ptr<SpeechRecognizer> speechRecognizer_;
    std::uint64_t run_ = 0; // bumped by every request, take and clear: stale steps compare and drop
    dispatch_queue_t convertQueue_;
};
