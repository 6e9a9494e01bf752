// The ID-card recogniser over Tesseract (libtesseract, the simplified-Chinese model of Debian's
// tesseract-ocr-chi-sim): the picture is read as grey lines of text, and the fields are found by their captions:
// the text after "姓名", the 18-character number (17 digits and a digit or X) near "公民身份号码", and the two
// dates of "有效期限" (eight digits each; an end of "长期" stays that word). Fields not found are left out.
//
// Threads: one Tesseract engine per recogniser, used under its lock; any thread. The model loads on first use.
#pragma once

#include "kits/idcard/IDCardRecognition.h"

#include <memory>
#include <mutex>
#include <string>

class TesseractIDCardRecognizer : public IDCardRecognizer {
public:
    // `dataPath`: the folder holding chi_sim.traineddata (empty: Tesseract's own default).
    explicit TesseractIDCardRecognizer(std::string dataPath = {});
    ~TesseractIDCardRecognizer() override;
    Result<nlohmann::json, std::string> recognise(const UIImage& picture, IDCardSide side) override;

    // The recognition dictionary of a side from the recognised text (the parsing step alone, for tests).
    static nlohmann::json fieldsFromText(const std::string& text, IDCardSide side);
    // The text Tesseract reads from the picture, or an error.
    Result<std::string, std::string> readText(const UIImage& picture);

private:
    struct Engine;
    std::string dataPath_;
    std::mutex mutex_;
    std::unique_ptr<Engine> engine_;
};
