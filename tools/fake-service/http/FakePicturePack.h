// FakePicturePack: the fixture pictures drawn once at build time (tools/fake-service/pictures), so a service that
// starts up looks its pictures up instead of drawing and encoding each one.
//
// The pack is a file in the bundle ("fake-service-pictures.pack" in the resource folder): the text "QPP1", then for
// each picture its key (the entry's JSON text) and its PNG bytes, each a 32-bit little-endian length and the bytes.
// A picture the pack does not hold (another fixture folder, a changed entry) is drawn as before, so a missing,
// stale or damaged pack changes no picture, only how fast a service starts.
//
// Thread contract: any thread. The bundle's pack is read once, on the first look-up.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

namespace fakeservice {

class FakePicturePack {
public:
    // The pack in `bytes`; empty when they are not a whole pack.
    static FakePicturePack parse(const std::string& bytes);
    // Writes `pictures` (key to PNG bytes) to `path`; false when the file cannot be written.
    static bool write(const std::string& path, const std::map<std::string, std::string>& pictures);
    // The bundle's pack file.
    static std::string bundlePath();

    const std::string* find(const std::string& key) const;
    std::size_t size() const { return pictures_.size(); }

private:
    std::unordered_map<std::string, std::string> pictures_;
};

// The PNG bytes of the picture `key`: the bundle pack's, else what `draw` makes. While pictures are collected, every
// picture is drawn and kept in the collection.
std::string packedPicture(const std::string& key, const std::function<std::string()>& draw);

// From now on every picture asked for is drawn and added to `into` (key to PNG bytes); nullptr ends the collection.
// For the pack's generator only, before any service starts.
void collectDrawnPictures(std::map<std::string, std::string>* into);

} // namespace fakeservice
