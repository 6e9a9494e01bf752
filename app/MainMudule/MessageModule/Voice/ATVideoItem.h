// ATVideoItem: a small record describing a recorded voice file (despite its name it holds no video).
#pragma once

#include <memory>
#include <string>

struct ATVideoItem {
    std::string filename;
    std::string recordPath;
    std::string voiceDuration;
    std::string filesize; // bytes, decimal; "0" when the file cannot be read

    static std::shared_ptr<ATVideoItem> factorySelectVoiceModelWithFilename(const std::string& filename,
                                                                            const std::string& recordPath,
                                                                            const std::string& voiceDuration);
};
