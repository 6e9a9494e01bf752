// Both keys over the foundation pinyin converter.
#include "Shared/PinYinForObjc.h"

#include "foundation/Pinyin.h"
#include "foundation/Utf16.h"

std::string PinYinForObjc::chineseConvertToPinYin(std::string_view text) {
    return Pinyin::convert(text, "");
}

std::string PinYinForObjc::chineseConvertToPinYinHead(std::string_view text) {
    std::string head;
    for (std::size_t i = 0; i < text.size();) {
        // decodeNext moves i past the character it reads, so the loop header has no step of its
        // own.
        const auto reading = Pinyin::reading(Utf16::decodeNext(text, i));
        // Stops rather than skips: "张a三" gives "z", not "zs".
        if (!reading)
            break;
        head += reading->front();
    }
    return head;
}
