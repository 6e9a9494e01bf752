// MD5 over OpenSSL's EVP digest interface.
#include "foundation/MD5.h"

#include "foundation/OpenSSLRuntime.h"

#include <openssl/evp.h>

#include <memory>

namespace {

std::string digestHex(const void* data, std::size_t size) {
    OpenSSLRuntime::retainThroughExit();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest is fixed and built in, so these calls fail only when memory runs out; an empty text is the
    // visible answer then rather than a crash.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 || EVP_DigestUpdate(ctx.get(), data, size) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &digestLength) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

} // namespace

std::string md5Hex(std::string_view bytes) {
    return digestHex(bytes.data(), bytes.size());
}

std::string md5Hex(const std::vector<std::uint8_t>& bytes) {
    return digestHex(bytes.data(), bytes.size());
}
