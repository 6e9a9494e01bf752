// FakePictures: the pictures a fixture folder asks for, drawn as PNG, and a fixture set served over HTTP.
//
// A picture entry is {"text": "李", "colour": "#3C8CE7", "size": 96, "shape": "circle" | "rounded" | "banner" |
// "photo"}: a disc (the default), a rounded square, a 67:29 banner or a 25:21 landscape photo (sky, sun, hills) of
// the colour, `size` pixels wide (16 to 1024, default 96), with the first character of "text" (if any) in white at
// its centre. A colour that does not parse is grey.
//
// Thread contract: main thread (drawing goes through the view layer's image context).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class FakeHttpServer;

namespace fakeservice {

struct FakeFixtures;

// The PNG bytes of one picture entry; never empty. The fixtures' pictures come drawn from the build's pack
// (FakePicturePack); other entries are drawn at the call.
std::string fakePicturePNG(const nlohmann::json& entry);

// Serves the fixtures' commands, files and pictures (each picture also at its thumbnail addresses).
void serveFixtures(FakeHttpServer& http, const FakeFixtures& fixtures);

} // namespace fakeservice
