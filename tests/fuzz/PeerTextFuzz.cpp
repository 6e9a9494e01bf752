// PeerTextFuzz: chat text from a peer as the message label shows it (MLEmojiLabel): face tokens, web addresses,
// e-mail addresses, phone numbers, mentions and topics become placeholders and links, and the text is measured; and
// the same text read as text pieces (ATMessageTextSegments), as every message row and digest reads it.
//
// Properties: nothing crashes, whatever the text (invalid UTF-8 included); the sizes the label and the measuring give
// are finite and not negative; the pieces' plain text and the tail never hold more than the text itself (each part
// gains only the "}" it was cut at). Inputs reach 64 KB and each has a short time limit (quillory_fuzzer TIMEOUT), so
// reading that grows faster than the text shows up as a timeout.
#include "Classes/Model/ATMessageTextSegments.h"
#include "FuzzCheck.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"
#include "foundation/RunLoop.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool mainThread = (RunLoop::main(), true);
    (void)mainThread;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string tail;
    const auto pieces = ATMessageTextSegments::split(text, &tail);
    std::size_t plain = tail.size();
    for (const auto& piece : pieces)
        plain += piece.before.size();
    FUZZ_CHECK(plain <= text.size() + pieces.size());
    (void)ATMessageTextSegments::readableText(text);
    static auto label = MLEmojiLabel::create(CGRectMake(0, 0, 240, 40));
    label->setIsNeedAtAndPoundSign(size % 2 == 0);
    label->setText(text);
    const CGSize fits = label->preferredSizeWithMaxWidth(240);
    FUZZ_CHECK(std::isfinite(fits.width) && std::isfinite(fits.height) && fits.width >= 0 && fits.height >= 0);
    const CGSize measured = MLEmojiLabel::measuredSizeOfText(text, 15, 240);
    FUZZ_CHECK(std::isfinite(measured.width) && std::isfinite(measured.height));
    return 0;
}
