// The image service's decoder for formats beyond the codec's.
#include "packages/webimage/SDImageCodersManager.h"

#include <memory>
#include <mutex>

namespace {

// Holds one decoder for the whole process behind a mutex.
struct Slot {
    std::mutex mutex;
    std::shared_ptr<const SDImageCodersManager::Decoder> decoder;
};

Slot& slot() {
    static auto* s = new Slot();
    return *s;
}

} // namespace

void SDImageCodersManager::setExtraDecoder(Decoder decoder) {
    // An empty function becomes a null pointer, so a single pointer check covers "no decoder".
    auto shared = decoder ? std::make_shared<const Decoder>(std::move(decoder)) : nullptr;
    std::lock_guard lock(slot().mutex);
    slot().decoder = std::move(shared);
}

UIImagePtr SDImageCodersManager::decodeWithExtraDecoder(const std::vector<std::uint8_t>& bytes) {
    std::shared_ptr<const Decoder> decoder;
    {
        std::lock_guard lock(slot().mutex);
        // The copied pointer lets decoding run outside the lock and keeps this decoder alive if
        // another replaces it meanwhile.
        decoder = slot().decoder;
    }
    return decoder && !bytes.empty() ? (*decoder)(bytes) : nullptr;
}
