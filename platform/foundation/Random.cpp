// One Mersenne Twister behind a mutex: uniform(n) draws by rejection, so every result in range is equally likely.
#include "foundation/Random.h"

#include <mutex>
#include <random>

namespace {

struct Source {
    std::mutex lock;
    std::mt19937_64 engine;
    Source() { reseed(); }
    void reseed() {
        std::random_device device;
        engine.seed((std::uint64_t(device()) << 32) ^ device());
    }
};

Source& source() {
    static Source shared;
    return shared;
}

} // namespace

std::uint32_t Random::next() {
    Source& s = source();
    std::lock_guard guard(s.lock);
    return static_cast<std::uint32_t>(s.engine() >> 32);
}

std::uint32_t Random::uniform(std::uint32_t upperBound) {
    if (upperBound < 2)
        return 0;
    // Values below `threshold` would make the low residues more likely; 2^32 - threshold is a multiple of n.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-upperBound) % upperBound;
    for (;;) {
        const std::uint32_t r = next();
        if (r >= threshold)
            return r % upperBound;
    }
}

void Random::seed(std::uint64_t value) {
    Source& s = source();
    std::lock_guard guard(s.lock);
    s.engine.seed(value);
}

void Random::seedFromSystem() {
    Source& s = source();
    std::lock_guard guard(s.lock);
    s.reseed();
}
