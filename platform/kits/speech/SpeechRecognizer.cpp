// Recognition over HTTP: the written audio goes to the endpoint, its JSON answer comes back as callbacks.
#include "kits/speech/SpeechRecognizer.h"

#include "foundation/Dispatch.h"
#include "foundation/ExternalWork.h"
#include "foundation/Json.h"
#include "foundation/RunLoop.h"
#include "media/audio/WavFile.h"

#include "kits/http/CurlHandle.h"

#include <cassert>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>

namespace {

// Collects audio during a listening session, sends it as one HTTP request and reports the answer
// to a delegate. After SpeechKit::setup(), sharedInstance() gives the recognizer, and the calls
// run startListening(), writeAudio(), stopListening(). The request blocks a background queue; its
// outcome is posted to the main run loop, where deliver() sorts failures from results. A
// generation number travels with each posted callback, and cancel() raises it, so callbacks from
// before the cancel are dropped. The mutex guards the settings alone; the recognizer and the
// started flag rely on the main thread.
std::mutex kitMutex;
std::optional<SpeechKitSettings> kitSettings;
std::shared_ptr<SpeechRecognizer> recognizer; // main thread
bool kitStarted = false;                      // main thread

// ok is false when the cap stopped the transfer, because curl reports a short write as an error;
// tooLarge tells that case from a network failure.
struct Transfer {
    std::string body;
    long status = 0;
    bool ok = false;
    bool tooLarge = false;
    std::size_t maxBytes = 0;
};

// Keeps the body up to the answer's cap; past it the transfer stops (a short count ends curl's transfer).
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    auto* answer = static_cast<Transfer*>(out);
    const std::size_t bytes = size * count;
    // With a cap of 100 and 90 bytes held, a chunk of 20 is refused whole and the body stays at
    // 90; a chunk of 10 still fits.
    if (answer->body.size() + bytes > answer->maxBytes) {
        answer->tooLarge = true;
        return 0;
    }
    answer->body.append(data, bytes);
    return bytes;
}

Transfer post(const SpeechKitSettings& settings, const std::vector<std::uint8_t>& audio, const std::string& rate) {
    Transfer answer;
    answer.maxBytes = settings.maxAnswerBytes;
    CurlHandle::Easy easy = CurlHandle::makeEasy();
    CURL* curl = easy.get();
    if (!curl)
        return answer;
    CurlHandle::HeaderList headers;
    headers.append("Content-Type: audio/wav");
    headers.append("X-Sample-Rate: " + rate);
    curl_easy_setopt(curl, CURLOPT_URL, settings.endpoint.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy the body, so audio must live until curl_easy_perform() returns. The
    // explicit size matters because audio may contain zero bytes, at which curl would otherwise
    // end the body.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(audio.data()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(audio.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSeconds * 1000));
    // Keeps curl from using signals for timeouts, which is unsuitable on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // ok means that the exchange completed, even with an HTTP error such as 500; deliver() checks
    // the status separately.
    answer.ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

} // namespace

// The environment is read on the first call and the result kept, so later changes to it have no
// effect. If configure() ran first, it is not read at all. A timeout that does not parse to a
// positive number, such as "abc", leaves the default in place.
SpeechKitSettings SpeechKit::settings() {
    std::lock_guard lock(kitMutex);
    if (!kitSettings) {
        SpeechKitSettings s;
        if (const char* url = std::getenv("QUILLORY_SPEECH_URL"))
            s.endpoint = url;
        else
            s.endpoint = "http://127.0.0.1:8090/speech/recognize";
        if (const char* timeout = std::getenv("QUILLORY_SPEECH_TIMEOUT"))
            s.timeoutSeconds = std::atof(timeout) > 0 ? std::atof(timeout) : s.timeoutSeconds;
        kitSettings = s;
    }
    return *kitSettings;
}

void SpeechKit::configure(const SpeechKitSettings& settings) {
    std::lock_guard lock(kitMutex);
    kitSettings = settings;
}

void SpeechKit::setup() {
    assert(RunLoop::isMainThread());
    kitStarted = true;
}

// Cancelled before the reset because a caller may still hold the recognizer; without the cancel a
// pending answer would still reach its delegate.
void SpeechKit::shutdown() {
    assert(RunLoop::isMainThread());
    if (recognizer)
        recognizer->cancel();
    recognizer.reset();
    kitStarted = false;
}

bool SpeechKit::isSetup() {
    return kitStarted;
}

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::sharedInstance() {
    assert(RunLoop::isMainThread());
    if (!kitStarted)
        return nullptr;
    if (!recognizer)
        recognizer = std::shared_ptr<SpeechRecognizer>(new SpeechRecognizer());
    return recognizer;
}

// An unset key reads like an empty value, which stopListening() uses to fall back to a rate of
// 16000.
std::string SpeechRecognizer::parameter(const std::string& key) const {
    auto found = parameters_.find(key);
    return found == parameters_.end() ? std::string() : found->second;
}

// Refused while a session is open or an answer is awaited, so there is one request at a time
// unless cancel() gives the earlier one up.
bool SpeechRecognizer::startListening() {
    if (inFlight_ || listening_)
        return false;
    listening_ = true;
    audio_.clear();
    return true;
}

void SpeechRecognizer::writeAudio(const std::vector<std::uint8_t>& bytes) {
    if (listening_)
        audio_.insert(audio_.end(), bytes.begin(), bytes.end());
}

// Reports an error found before anything was sent. The generation is taken now and compared when
// the block runs, so a cancel() in between silences it. The delegate is looked up at that later
// moment.
void SpeechRecognizer::complete(const SpeechError& error) {
    const std::uint64_t generation = generation_;
    std::weak_ptr<SpeechRecognizer> weak = weak_from_this();
    // Callbacks never run inside the caller's stopListening.
    RunLoop::main().post([weak, generation, error] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation)
            return;
        if (auto d = self->delegate())
            d->onCompleted(error);
    });
}

void SpeechRecognizer::stopListening() {
    if (!listening_)
        return;
    listening_ = false;
    if (audio_.empty())
        return complete({kSpeechErrorNotStarted, "no audio was written"});
    const std::string rate =
        parameter(kSpeechParameterSampleRate).empty() ? "16000" : parameter(kSpeechParameterSampleRate);
    // With this value the audio must be a WAV file matching the rate, or it is refused before any
    // network use. Rates are compared as text: a header rate of 16000 matches "16000" but not
    // "16000.0".
    if (parameter(kSpeechParameterAudioSource) == "-1") {
        auto info = WavFile::readInfo(audio_);
        if (!info || info->formatTag != 1 || info->bitsPerSample != 16 || info->channels != 1 ||
            std::to_string(info->sampleRate) != rate)
            return complete({kSpeechErrorAudioFormat, "audio is not 16-bit mono PCM at " + rate + " Hz"});
    }
    inFlight_ = true;
    const std::uint64_t generation = generation_;
    std::weak_ptr<SpeechRecognizer> weak = weak_from_this();
    // The shared buffer lets the block own the audio without copying it. A moved-from vector has
    // no promised content, hence the clear() that follows.
    auto audio = std::make_shared<std::vector<std::uint8_t>>(std::move(audio_));
    audio_.clear();
    // Copied before the dispatch, so a later configure() does not change the request under way.
    const SpeechKitSettings settings = SpeechKit::settings();
    auto mark = std::make_shared<ExternalWork>(); // ends once the answer is posted, or with the block
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                   [weak, generation, audio, settings, rate, mark] {
                       Transfer answer = post(settings, *audio, rate);
                       RunLoop::main().post([weak, generation, answer = std::move(answer)] {
                           // A body over the cap is passed as nullopt and counted as a finished
                           // transfer, so deliver() reports its size and not an unreachable
                           // service.
                           if (auto self = weak.lock())
                               self->deliver(generation, answer.tooLarge ? std::nullopt : std::optional(answer.body),
                                             answer.status, answer.ok || answer.tooLarge);
                       });
                       mark->end();
                   });
}

// Turns {"code":0,"results":["a","b"]} into two results and {"code":7,"desc":"busy"} into error 7
// with that text. A missing code, or results that are not an array, make the whole answer
// malformed, even beside an error code. Entries that are not strings are skipped.
SpeechRecognizer::Answer SpeechRecognizer::readAnswer(const std::string& body) {
    if (body.empty())
        return {}; // a 200 with nothing in it: nothing was recognised
    const Answer malformed{{kSpeechErrorBadAnswer, "malformed recognition answer"}, {}};
    const auto parsed = Json::parse(body);
    if (!parsed || !parsed->is_object() || !Json::getInt64(*parsed, "code"))
        return malformed;
    const std::int64_t code = Json::getInt64(*parsed, "code").value_or(0);
    const nlohmann::json* results = Json::getArray(*parsed, "results");
    if (parsed->contains("results") && !results)
        return malformed;
    // The range test comes before the cast: 4294967296 cut to a 32-bit int would be 0 and pass for
    // success.
    if (code != 0) {
        // A code the error type cannot hold is no code of the service's: never truncated into another (or into 0).
        if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            return {{kSpeechErrorBadAnswer, "recognition answer with code " + std::to_string(code)}, {}};
        return {{static_cast<int>(code), Json::getString(*parsed, "desc").value_or("recognition failed")}, {}};
    }
    Answer read;
    if (results)
        for (const auto& result : *results)
            if (result.is_string())
                read.results.push_back(result.get<std::string>());
    return read;
}

void SpeechRecognizer::deliver(std::uint64_t generation, const std::optional<std::string>& body, long httpStatus,
                               bool transferOk) {
    // A stale answer must leave inFlight_ alone, since the flag may by now belong to a newer
    // request.
    if (generation != generation_)
        return;
    // Cleared before any callback, so the delegate can start the next session from inside one.
    inFlight_ = false;
    auto d = delegate();
    if (!transferOk || httpStatus != 200) {
        if (d)
            d->onCompleted({kSpeechErrorNetwork, "recognition service unreachable or late"});
        return;
    }
    if (!body) {
        if (d)
            d->onCompleted(
                {kSpeechErrorBadAnswer,
                 "recognition answer larger than " + std::to_string(SpeechKit::settings().maxAnswerBytes) + " bytes"});
        return;
    }
    const Answer read = readAnswer(*body);
    if (read.error.errorCode != 0) {
        if (d)
            d->onCompleted(read.error);
        return;
    }
    // Two results give two calls, flagged false and then true; with none, the delegate gets just
    // the completion with code 0. The delegate is fetched anew each time because a callback may
    // have replaced it.
    for (std::size_t i = 0; i < read.results.size(); ++i) {
        // The kit hands each result as a dictionary whose first key is the result's JSON text.
        std::vector<nlohmann::json> batch{nlohmann::json{{read.results[i], ""}}};
        if (auto current = delegate())
            current->onResults(batch, i + 1 == read.results.size());
        if (generation != generation_)
            return; // the delegate cancelled from inside its callback
    }
    if (auto current = delegate())
        current->onCompleted({0, ""});
}

// A request sent at generation 3 finds 4 when its answer arrives and is dropped. The transfer
// itself is not stopped and runs to its end or timeout, but a new session may start at once.
void SpeechRecognizer::cancel() {
    ++generation_;
    listening_ = false;
    inFlight_ = false;
    audio_.clear();
}
