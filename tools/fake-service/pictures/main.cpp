// quillory-fake-pictures: draws every picture the fake service serves for a fixture folder and writes them as the
// bundle's picture pack (FakePicturePack), so that the service starts up without drawing them.
//
// Usage: quillory-fake-pictures FIXTURES_DIR PACK_FILE
// The services are assembled as the app's embedded service assembles them (FakeServices::assemble), so whatever
// pictures that assembly asks for are the pack's.
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePicturePack.h"
#include "foundation/RunLoop.h"

#include <cstdio>
#include <map>
#include <string>

int main(int argc, char** argv) {
    RunLoop::main();
    if (argc != 3) {
        std::fputs("usage: quillory-fake-pictures FIXTURES_DIR PACK_FILE\n", stderr);
        return 2;
    }
    std::map<std::string, std::string> pictures;
    fakeservice::collectDrawnPictures(&pictures);
    {
        std::string error;
        auto frames = fakeservice::FakeService::start(0, &error);
        if (!frames) {
            std::fprintf(stderr, "quillory-fake-pictures: the frame service cannot listen: %s\n", error.c_str());
            return 1;
        }
        FakeHttpServer http; // never started: the assembly only hands it its answers
        auto services = fakeservice::FakeServices::assemble(*frames, http, argv[1]);
    }
    fakeservice::collectDrawnPictures(nullptr);
    if (!fakeservice::FakePicturePack::write(argv[2], pictures)) {
        std::fprintf(stderr, "quillory-fake-pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
