// JPEG bytes of a plain w x h picture with an EXIF block recording an orientation, as a phone camera writes them, and
// a writer that puts such bytes into a file (creating its folder). Header only: the including test links uikit.
#pragma once

#include "uikit/drawing/ImageCodec.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// `orientation` is the EXIF value 1-8; 0 writes no EXIF block.
inline std::vector<std::uint8_t> orientedJpeg(int w, int h, int orientation) {
    auto image = CGImage::create(w, h);
    auto bytes = ImageCodec::encodeJPEG(*image, 0.8);
    if (orientation == 0)
        return bytes;
    const std::uint8_t tiff[] = {'M',  'M',  0, 0x2a, 0, 0, 0, 8, // header, IFD at 8
                                 0,    1,                         // one entry
                                 0x01, 0x12, 0, 3,    0, 0, 0, 1, 0, std::uint8_t(orientation), 0, 0, // orientation
                                 0,    0,    0, 0};                                                   // no next IFD
    std::vector<std::uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), std::begin(tiff), std::end(tiff));
    const std::size_t length = app1.size() - 2;
    app1[2] = std::uint8_t(length >> 8);
    app1[3] = std::uint8_t(length & 0xFF);
    bytes.insert(bytes.begin() + 2, app1.begin(), app1.end());
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}
