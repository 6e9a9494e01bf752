// Writes the standard fixture movies, the code scanner's camera movies, the training-video feed's clips, the drawn
// face's movie and the ID card's movies into the folder named on the command line.
#include "video-fixtures/CodeFixtures.h"
#include "video-fixtures/FaceFixtures.h"
#include "video-fixtures/IDCardFixtures.h"
#include "video-fixtures/VideoFixtures.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    auto written = VideoFixtures::writeStandardSet(argv[1]);
    if (written)
        written = CodeFixtures::writeCodeSet(argv[1]);
    if (written)
        written = VideoFixtures::writeFeedSet(argv[1]);
    if (written)
        written = FaceFixtures::writeFaceMovie(argv[1]);
    if (written)
        written = IDCardFixtures::writeCardMovies(argv[1]);
    if (!written) {
        std::fprintf(stderr, "video fixtures: %s (%s)\n", written.error().localizedDescription.c_str(),
                     written.error().localizedFailureReason.c_str());
        return 1;
    }
    return 0;
}
