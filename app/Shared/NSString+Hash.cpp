// Hash over the foundation MD5.
#include "Shared/NSString+Hash.h"

#include "foundation/MD5.h"

std::string Hash(std::string_view text) {
    return md5Hex(text);
}
