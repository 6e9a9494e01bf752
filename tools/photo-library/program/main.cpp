// Writes the seeded photo library into the folder named on the command line.
#include "photo-library/PhotoLibrarySeed.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    return PhotoLibrarySeed::write(argv[1]) ? 0 : 1;
}
