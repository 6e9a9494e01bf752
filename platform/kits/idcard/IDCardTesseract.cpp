/*
 * Turns a card picture into text with Tesseract and picks the card's fields out of that text.
 * recognise chains the two steps: readText makes a grey image and runs the engine under the lock,
 * then fieldsFromText cleans the lines and searches them without touching the engine. The engine
 * is created by the first readText that gets a usable picture, and is kept until the recogniser is
 * destroyed.
 */
#include "kits/idcard/IDCardTesseract.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <sstream>
#include <vector>

struct TesseractIDCardRecognizer::Engine {
    tesseract::TessBaseAPI api;
    bool ready = false;
};

TesseractIDCardRecognizer::TesseractIDCardRecognizer(std::string dataPath) : dataPath_(std::move(dataPath)) {}

// Defined in this file because unique_ptr needs the complete Engine type to delete it.
TesseractIDCardRecognizer::~TesseractIDCardRecognizer() {
    if (engine_ && engine_->ready)
        engine_->api.End();
}

namespace {

// The text without spaces of any width (ideographic ones included).
std::string withoutSpaces(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        // U+3000 is the three bytes E3 80 80 in UTF-8. The length test keeps the look-ahead inside
        // the string, and i += 2 with the loop's own step passes all three.
        if (c == 0xE3 && i + 2 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0x80 &&
            static_cast<unsigned char>(line[i + 2]) == 0x80) {
            i += 2; // U+3000
            continue;
        }
        out += line[i];
    }
    return out;
}

// Spaces go before any search, so a caption read as "姓 名" still matches "姓名"; lines left empty are
// dropped.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = withoutSpaces(line);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The first run of 17 digits followed by a digit or X (a lower-case x read as X).
std::string idNumberIn(const std::string& line) {
    // Written as start + 18 <= size so that a line shorter than 18 bytes skips the loop; size - 18
    // would wrap around.
    for (std::size_t start = 0; start + 18 <= line.size(); ++start) {
        bool ok = true;
        for (std::size_t i = 0; i < 18 && ok; ++i) {
            const char c = line[start + i];
            ok = (c >= '0' && c <= '9') || (i == 17 && (c == 'X' || c == 'x'));
        }
        // The match must not be part of a longer run of digits. In a run of 19 digits, start 0 is
        // refused for the digit after it and start 1 for the digit before it, so nothing is
        // returned.
        const bool longer = start + 18 < line.size() && line[start + 18] >= '0' && line[start + 18] <= '9';
        const bool after = start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9';
        if (ok && !longer && !after) {
            std::string number = line.substr(start, 18);
            if (number.back() == 'x')
                number.back() = 'X';
            return number;
        }
    }
    return {};
}

// The runs of digits of a line, in order.
std::vector<std::string> digitRuns(const std::string& line) {
    std::vector<std::string> runs;
    std::string run;
    for (char c : line) {
        if (c >= '0' && c <= '9') {
            run += c;
        } else if (!run.empty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    // A run that reaches the end of the line has no following character to close it in the loop.
    if (!run.empty())
        runs.push_back(run);
    return runs;
}

} // namespace

nlohmann::json TesseractIDCardRecognizer::fieldsFromText(const std::string& text, IDCardSide side) {
    const auto lines = linesOf(text);
    std::vector<std::pair<std::string, std::string>> fields;
    if (side == IDCardSide::front) {
        for (const auto& line : lines) {
            const auto at = line.find("姓名");
            // "姓名" takes 6 bytes in UTF-8. A line with the caption but nothing behind it is passed
            // over, and the search goes on.
            if (at != std::string::npos && line.size() > at + 6) {
                fields.emplace_back("姓名", line.substr(at + 6));
                break;
            }
        }
        // The number is found by its shape on any line, so a misread caption does not lose it.
        for (const auto& line : lines) {
            if (auto number = idNumberIn(line); !number.empty()) {
                fields.emplace_back("公民身份号码", number);
                break;
            }
        }
    } else {
        for (const auto& line : lines) {
            if (line.find("有效期") == std::string::npos)
                continue;
            // "2015.03.12-2035.03.12": the dates' digits, joined in groups of eight.
            std::string digits;
            // The example gives the runs 2015, 03, 12, 2035, 03, 12, joined as 2015031220350312:
            // the first eight digits are the issue date 20150312, the next eight the expiry date
            // 20350312.
            for (const auto& run : digitRuns(line))
                digits += run;
            if (digits.size() >= 8)
                fields.emplace_back("签发日期", digits.substr(0, 8));
            // Checked before the digits, since a line such as "2015.03.12-长期" has only eight of
            // them.
            if (line.find("长期") != std::string::npos)
                fields.emplace_back("失效日期", "长期");
            else if (digits.size() >= 16)
                fields.emplace_back("失效日期", digits.substr(8, 8));
            break;
        }
    }
    return IDCardRecognitionService::wordsResult(fields);
}

Result<std::string, std::string> TesseractIDCardRecognizer::readText(const UIImage& picture) {
    auto cg = picture.CGImage();
    if (!cg || cg->width() < 16 || cg->height() < 16)
        return failure(std::string("no picture"));
    const int w = cg->width(), h = cg->height();
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = cg->pixelRGBA(x, y);
            const unsigned r = p >> 24, g = (p >> 16) & 0xff, b = (p >> 8) & 0xff;
            // The weights add up to 1000, so the result stays within 0 to 255; pure red gives 299
            // * 255 / 1000 = 76.
            grey[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b) / 1000);
        }
    // Taken only after the grey conversion, so callers wait for each other just for the engine.
    std::lock_guard lock(mutex_);
    // engine_ is set even when Init fails, so a failed load is not tried again: later calls find
    // ready false and return the error.
    if (!engine_) {
        engine_ = std::make_unique<Engine>();
        engine_->ready = engine_->api.Init(dataPath_.empty() ? nullptr : dataPath_.c_str(), "chi_sim",
                                           tesseract::OEM_LSTM_ONLY) == 0;
        if (engine_->ready)
            engine_->api.SetPageSegMode(tesseract::PSM_AUTO);
    }
    if (!engine_->ready)
        return failure(std::string("the simplified-Chinese model did not load"));
    // One byte per pixel and w bytes per row, matching the layout of grey.
    engine_->api.SetImage(grey.data(), w, h, 1, w);
    char* text = engine_->api.GetUTF8Text();
    std::string out = text ? text : "";
    // GetUTF8Text hands over an array that the caller must free with delete[]; its text has been
    // copied by now.
    delete[] text;
    // Drops the image and its results but keeps the loaded model for the next picture.
    engine_->api.Clear();
    return out;
}

// Only a failed reading is an error; text without any known field succeeds with an empty
// words_result.
Result<nlohmann::json, std::string> TesseractIDCardRecognizer::recognise(const UIImage& picture, IDCardSide side) {
    auto text = readText(picture);
    if (!text)
        return failure(text.error());
    return fieldsFromText(text.value(), side);
}
