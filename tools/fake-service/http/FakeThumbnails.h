// FakeThumbnails: the image server's variants of served pictures. A picture at "<path>" is also answered at
// "<path>_<W>x<H>.<ext>" and "<path>_<W>x<H>_<Q>.<ext>": the picture scaled down to fit inside W x H (its aspect
// kept, never enlarged), written as JPEG at quality Q (90 without one) for "jpg"/"jpeg" and as PNG for "png"; a GIF's
// variant is the GIF itself, its animation kept. A served movie (MPEG-4, a sent chat video) has the same variants as a
// poster: its first picture, turned as it shows, fitted and written alike (a movie has no GIF variant). Each variant
// is made on its first request and kept as a served file.
//
// Addresses and movies come from outside: sides outside 1..kMaxSide, a quality outside 1..100, a picture or movie
// that does not decode (the media layer's time budget and canvas limits hold for movies) or an unknown extension
// answer 404, and nothing is made.
//
// Any thread (the variants are made on the server's threads).
#pragma once

#include <optional>
#include <string>

class FakeHttpServer;

namespace fakeservice {

struct FakeThumbnailAddress {
    std::string original; // the picture's own path
    int width = 0, height = 0;
    int quality = 90;
    std::string extension; // the variant's, in lower case
};

inline constexpr int kMaxThumbnailSide = 4096;

// The parts of a variant's path; nothing for a path that names no variant or names one out of bounds.
std::optional<FakeThumbnailAddress> parseThumbnailAddress(const std::string& path);
// The variant's bytes made from the picture's (or movie's) bytes; nothing when it does not decode.
std::optional<std::string> makeThumbnail(const std::string& picture, const FakeThumbnailAddress& address);
// Whether the bytes are an MPEG-4 movie (an "ftyp" box first).
bool isMovie(const std::string& bytes);
// Answers every variant of every picture `http` serves.
void serveThumbnails(FakeHttpServer& http);

} // namespace fakeservice
