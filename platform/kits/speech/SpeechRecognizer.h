// The speech-recognition kit stand-in: the kit is started and shut down as a whole (SpeechKit), and one shared
// recogniser turns audio written to it into words, delivered as the kit's callbacks.
//
// startListening, writeAudio (any number of blocks) and stopListening make one recognition: the audio is posted to
// the recognition endpoint (SpeechKitSettings), and its answer becomes onResults calls (an array of dictionaries
// whose first key is a result JSON text, and a last-part flag), then exactly one onCompleted with a SpeechError
// whose code is 0 on success. With "audio_source" "-1" the written audio is a WAV file, whose header must match the
// "sample_rate" parameter; a WAV of another rate or layout fails with kSpeechErrorAudioFormat before anything is
// sent. Empty answers (a 200 with an empty body, or no "results") are a success without results; late answers fail
// after the time-out; malformed ones, answers past `maxAnswerBytes` and codes that do not fit an int fail with
// kSpeechErrorBadAnswer. Answers are read with the foundation's typed JSON readers: a field of the wrong type is a
// malformed answer ("code", "results") or left out ("desc"), never an exception.
//
// Main thread: every call is made there and every callback arrives there. The request runs on a background queue.
// The delegate is held weakly; shutdown or cancel drops an answer still on its way.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SpeechError {
    int errorCode = 0;
    std::string errorDesc;
};

inline constexpr int kSpeechErrorNetwork = 20001;     // the endpoint cannot be reached, or answered too late
inline constexpr int kSpeechErrorBadAnswer = 20002;   // the answer is not the expected JSON
inline constexpr int kSpeechErrorAudioFormat = 20003; // the audio is not what the parameters say
inline constexpr int kSpeechErrorNotStarted = 20004;  // the kit is not set up, or no audio was written
inline constexpr int kSpeechErrorBusy = 20005;        // a recognition is already running

inline const std::string kSpeechParameterSampleRate = "sample_rate";
inline const std::string kSpeechParameterAudioSource = "audio_source";

struct SpeechKitSettings {
    std::string endpoint;                 // full URL of the recognition endpoint
    double timeoutSeconds = 15;           // real seconds for one answer
    std::size_t maxAnswerBytes = 1 << 20; // an answer past this is refused as it arrives
};

class SpeechKit {
public:
    SpeechKit() = delete;
    // Settings from QUILLORY_SPEECH_URL (and QUILLORY_SPEECH_TIMEOUT) unless configured.
    static SpeechKitSettings settings();
    static void configure(const SpeechKitSettings& settings);
    static void setup();
    static void shutdown();
    static bool isSetup();
};

class SpeechRecognizerDelegate {
public:
    virtual ~SpeechRecognizerDelegate() = default;
    virtual void onResults(const std::vector<nlohmann::json>& results, bool isLast) = 0;
    virtual void onCompleted(const SpeechError& error) = 0;
};

class SpeechRecognizer : public std::enable_shared_from_this<SpeechRecognizer> {
public:
    // The one recogniser of the process; null while the kit is not set up.
    static std::shared_ptr<SpeechRecognizer> sharedInstance();

    void setDelegate(const std::shared_ptr<SpeechRecognizerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<SpeechRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setParameter(const std::string& value, const std::string& key) { parameters_[key] = value; }
    std::string parameter(const std::string& key) const;

    bool startListening();
    void writeAudio(const std::vector<std::uint8_t>& bytes);
    void stopListening();
    // Drops the running recognition: no further callbacks for it.
    void cancel();
    bool isListening() const { return listening_; }

    // What one answer body of a 200 says: the result texts, or the error to complete with (errorCode 0: success).
    struct Answer {
        SpeechError error;
        std::vector<std::string> results;
    };
    static Answer readAnswer(const std::string& body);

private:
    friend class SpeechKit;
    SpeechRecognizer() = default;
    void complete(const SpeechError& error);
    // `body` is empty when the answer went past the size cap.
    void deliver(std::uint64_t generation, const std::optional<std::string>& body, long httpStatus, bool transferOk);

    std::weak_ptr<SpeechRecognizerDelegate> delegate_;
    std::map<std::string, std::string> parameters_;
    std::vector<std::uint8_t> audio_;
    bool listening_ = false;
    bool inFlight_ = false;
    std::uint64_t generation_ = 0; // bumped by cancel and shutdown: answers of older generations are dropped
};
