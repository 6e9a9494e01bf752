// Speed of the message rows: laying out and drawing a 200-character text with 5 links and 10 face tokens in the
// emoji label (Pango and the fixed engine) against a plain label of the same text; the row heights of 10,000
// messages (goal: under 50 ms once the size cache is warm); link detection per kilobyte of text.
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/NSDataDetector.h"

#include <benchmark/benchmark.h>

namespace {

// Gives both label kinds the same text. Five of the ten rounds add a link, so the loop ends at 358
// bytes.
std::string richText() {
    std::string s;
    const char* links[] = {"www.example.com", "http://a.example/x", "138 0013 8000", "me@mail.example.com",
                           "https://b.example/q?x=1"};
    for (int i = 0; i < 10; ++i) {
        s += "装修材料报价[微笑]";
        // Even rounds 0, 2, 4, 6 and 8 pick links 0 to 4, so an eleventh round would read past the
        // array. The spaces keep each link apart from the Chinese text.
        if (i % 2 == 0)
            s += std::string(" ") + links[i / 2] + " ";
    }
    // size() counts UTF-8 bytes, not characters: four 12-byte fillers take 358 to 406 bytes, which
    // is 214 characters.
    while (s.size() < 400)
        s += "瓷砖地板";
    return s;
}

void drawLabel(UILabel& label) {
    UIGraphicsBeginImageContextWithOptions({300, 400}, false, 1);
    label.drawRect(label.bounds());
    UIGraphicsEndImageContext();
}

// Each pass builds a new label, so the time covers creation, setting the text, measuring, the
// image context and drawing.
template <bool Pango, bool Rich>
void BM_TextRow(benchmark::State& state) {
    ScopedTextEngine engine{Pango ? TextEngine::pango() : TextEngine::fixed()};
    // The key must match the token in richText().
    MLEmojiLabel::setEmojiDictionary({{"[微笑]", "微笑"}});
    const std::string text = richText();
    for (auto _ : state) {
        if (Rich) {
            auto label = MLEmojiLabel::create(CGRectMake(0, 0, 222, 400));
            label->isMLELabel = true;
            label->setFont(UIFont::systemFontOfSize(16));
            label->setText(text.c_str());
            benchmark::DoNotOptimize(label->sizeThatFits({222, 0}));
            drawLabel(*label);
        } else {
            auto label = UILabel::create(CGRectMake(0, 0, 222, 400));
            // Zero lifts the line limit; with UIKit's default of one line, the plain label would
            // not wrap like the emoji label.
            label->setNumberOfLines(0);
            label->setFont(UIFont::systemFontOfSize(16));
            label->setText(text);
            benchmark::DoNotOptimize(label->sizeThatFits({222, 0}));
            drawLabel(*label);
        }
    }
}
BENCHMARK_TEMPLATE(BM_TextRow, true, true)->Name("TextRow/Pango/emoji-label")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TextRow, true, false)->Name("TextRow/Pango/plain-label")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TextRow, false, true)->Name("TextRow/Fixed/emoji-label")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TextRow, false, false)->Name("TextRow/Fixed/plain-label")->Unit(benchmark::kMicrosecond);

void BM_RowHeights10000(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    std::vector<ATMessageItem> messages(10000);
    for (int i = 0; i < 10000; ++i) {
        auto& m = messages[i];
        m.msgType = std::vector<std::uint64_t>{0, 0, 0, 3, 4, 5, 6, 8}[i % 8];
        m.isMyMsg = i % 2;
        m.width = 100 + i % 700;
        m.height = 100 + i % 500;
        // 200 is a multiple of 8, so a given text always comes with the same msgType and isMyMsg.
        // Type 0 gets 3,750 messages but only 75 different texts.
        m.content = "消息 " + std::to_string(i % 200) + " 明天来看瓷砖";
    }
    for (auto& m : messages) // warm the size cache, as a conversation does when it first shows
        IDTableViewCellUtility::heightForRowWithMessage(m, 1);
    for (auto _ : state) {
        double total = 0;
        for (const auto& m : messages)
            total += IDTableViewCellUtility::heightForRowWithMessage(m, 1);
        // Using the sum keeps the compiler from dropping the height calls.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RowHeights10000)->Unit(benchmark::kMillisecond);

void BM_LinkDetectionPerKB(benchmark::State& state) {
    std::string text;
    while (text.size() < 1024)
        text += "请联系 138 0013 8000 或访问 www.example.com/path 了解报价。";
    text.resize(1024);
    auto detector = NSDataDetector::dataDetectorWithTypes(NSTextCheckingTypeLink | NSTextCheckingTypePhoneNumber);
    for (auto _ : state)
        benchmark::DoNotOptimize(detector->matchesInString(text));
    // The factor must equal the resized length, or the reported throughput is wrong.
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_LinkDetectionPerKB)->Unit(benchmark::kMicrosecond);

} // namespace

// This expands to main(), so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
