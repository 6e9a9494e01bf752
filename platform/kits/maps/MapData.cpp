// The city folder setting.
#include "kits/maps/MapData.h"

#include "foundation/NSBundle.h"

#include <cstdlib>
#include <mutex>

namespace {
// Works out the city folder afresh on every call: the set folder first, then QUILLORY_MAPS, then
// the bundle.
std::mutex mutex;
std::string chosen;
} // namespace

std::string MapData::folder() {
    std::lock_guard lock(mutex);
    if (!chosen.empty())
        return chosen;
    // An empty QUILLORY_MAPS counts as unset.
    if (const char* env = std::getenv("QUILLORY_MAPS"); env && *env)
        return env;
    return NSBundle::mainBundle().resourcePath() + "/maps";
}

void MapData::setFolder(const std::string& folder) {
    std::lock_guard lock(mutex);
    chosen = folder;
}
