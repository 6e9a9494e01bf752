// Hash: the lower-case hexadecimal MD5 of a text, for the request signature, message guids and unique file names.
//
// Stateless, any thread.
#pragma once

#include <string>
#include <string_view>

// 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes, exactly as given.
std::string Hash(std::string_view text);
