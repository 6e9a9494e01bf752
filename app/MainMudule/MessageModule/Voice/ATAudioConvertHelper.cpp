// The conversion call.
#include "MainMudule/MessageModule/Voice/ATAudioConvertHelper.h"

#include "foundation/RunLoop.h"
#include "kits/aac_to_wav/aac_to_wav.h"

#include <cassert>

// Runs the whole conversion on the calling thread and passes the result code of aac_to_wav
// straight back, so the caller must check it.
std::int32_t ATAudioConvertHelper::convertAccToWavWithInputPath(const std::string& inputPath,
                                                                const std::string& outputPath) {
    assert(!RunLoop::isMainThread());
    return aac_to_wav(inputPath.c_str(), outputPath.c_str(), 16000, 1);
}
