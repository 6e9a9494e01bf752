// The build's pack of fixture pictures: reading, writing and the look-up with its fallback to drawing.
#include "fake-service/http/FakePicturePack.h"

#include "foundation/NSBundle.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>

namespace fakeservice {

namespace {

// Packs a map of pictures into one length-prefixed string, reads it back and answers picture
// look-ups from it. Writing goes through appendLength and reading through readField, so the two
// must change together. packedPicture looks first at the shared collection, then in the bundle's
// pack, which is parsed once, and draws only when neither applies. A collection must be set before
// the look-ups it is to catch.
constexpr char kMagic[] = "QPP1";
constexpr std::size_t kMagicBytes = 4;

// Lowest byte first: 300 (0x12C) becomes 2C 01 00 00. Higher bits would be dropped, so write
// refuses longer fields beforehand.
void appendLength(std::string& out, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((length >> shift) & 0xff);
}

// Reads a length and that many bytes at `offset`; false (and nothing read) past the end.
bool readField(const std::string& bytes, std::size_t& offset, std::string& field) {
    // The offset moves only after both length checks pass, so it never exceeds the size and this
    // subtraction cannot wrap around.
    if (bytes.size() - offset < 4)
        return false;
    std::uint32_t length = 0;
    // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set the
    // bits above it.
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    if (bytes.size() - offset - 4 < length)
        return false;
    field.assign(bytes, offset + 4, length);
    offset += 4 + length;
    return true;
}

struct Collection {
    std::mutex mutex;
    std::map<std::string, std::string>* into = nullptr;
};

Collection& collection() {
    static auto* c = new Collection;
    return *c;
}

const FakePicturePack& bundlePack() {
    static const FakePicturePack* pack = [] {
        std::ifstream in(FakePicturePack::bundlePath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return new FakePicturePack(FakePicturePack::parse(bytes));
    }();
    return *pack;
}

} // namespace

FakePicturePack FakePicturePack::parse(const std::string& bytes) {
    FakePicturePack pack;
    // Input shorter than the magic, such as the empty string left by a missing pack file, also
    // compares unequal and gives an empty pack.
    if (bytes.compare(0, kMagicBytes, kMagic) != 0)
        return pack;
    std::size_t offset = kMagicBytes;
    std::string key, png;
    while (offset < bytes.size()) {
        if (!readField(bytes, offset, key) || !readField(bytes, offset, png))
            return FakePicturePack(); // cut short: none of it is trusted
        pack.pictures_[key] = png;
    }
    return pack;
}

bool FakePicturePack::write(const std::string& path, const std::map<std::string, std::string>& pictures) {
    std::string out(kMagic, kMagicBytes);
    for (const auto& [key, png] : pictures) {
        if (key.size() > UINT32_MAX || png.size() > UINT32_MAX)
            return false;
        appendLength(out, key.size());
        out += key;
        appendLength(out, png.size());
        out += png;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return file.good();
}

std::string FakePicturePack::bundlePath() {
    return NSBundle::mainBundle().resourcePath() + "/fake-service-pictures.pack";
}

const std::string* FakePicturePack::find(const std::string& key) const {
    auto it = pictures_.find(key);
    return it == pictures_.end() ? nullptr : &it->second;
}

std::string packedPicture(const std::string& key, const std::function<std::string()>& draw) {
    {
        Collection& c = collection();
        // The lock is held while draw runs, so draw must not call packedPicture or
        // collectDrawnPictures: the mutex is not recursive.
        std::lock_guard lock(c.mutex);
        if (c.into) {
            std::string png = draw();
            (*c.into)[key] = png;
            return png;
        }
    }
    if (const std::string* kept = bundlePack().find(key))
        return *kept;
    return draw();
}

// The map stays the caller's and must outlive the collection, until a call with nullptr.
void collectDrawnPictures(std::map<std::string, std::string>* into) {
    Collection& c = collection();
    std::lock_guard lock(c.mutex);
    c.into = into;
}

} // namespace fakeservice
