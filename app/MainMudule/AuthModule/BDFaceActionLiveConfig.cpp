/*
 * Turns the bundled configuration into a tuned face-liveness kit and an action sequence for the
 * check. Control starts in initSDK, which hands the file's bytes to readConfiguration and then
 * passes the parsed thresholds and secType on to the shared kit. initActionLive copies the parsed
 * actions into the shared model, so it has to run after initSDK. A failed set-up leaves an error
 * text and an empty action list instead of throwing.
 */
#include "MainMudule/AuthModule/BDFaceActionLiveConfig.h"

#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSUserDefaults.h"
#include "kits/faceliveness/FaceLiveness.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// The position of a name is its action index, and kDemonstrationFrames in
// BDFaceBaseViewController.cpp follows the same order. A change here also needs the loop bound of
// 7 in actionIndex changed.
const char* const kActionNames[] = {"eye", "mouth", "headRight", "headLeft", "headUp", "headDown", "yaw"};

// Accepts a number or a numeric string: 0.5 and "0.5" both give 0.5. A missing key, another type
// or text that std::stod rejects gives 0, so absent and zero look the same to the caller.
double numberOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key))
        return 0;
    const auto& v = object[key];
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        try {
            return std::stod(v.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// Cuts towards zero, so 12.9 becomes 12. NaN, infinity and magnitudes from 2e9 up become 0,
// because casting a double that does not fit an int is undefined.
int integerOf(const nlohmann::json& object, const char* key) {
    const double v = numberOf(object, key);
    return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(std::trunc(v)) : 0;
}

} // namespace

BDFaceLivingConfigModel& BDFaceLivingConfigModel::sharedInstance() {
    static BDFaceLivingConfigModel model;
    return model;
}

void BDFaceLivingConfigModel::resetState() {
    liveActionArray.clear();
    isByOrder = false;
    numOfLiveness = 0;
}

BDFaceActionLiveConfig& BDFaceActionLiveConfig::sharedInstance() {
    static BDFaceActionLiveConfig config;
    return config;
}

std::optional<int> BDFaceActionLiveConfig::actionIndex(const std::string& name) {
    for (int i = 0; i < 7; ++i)
        if (name == kActionNames[i])
            return i;
    return std::nullopt;
}

bool BDFaceActionLiveConfig::readConfiguration(const std::string& text) {
    // With exceptions switched off, bad text comes back as a discarded value, which the next test
    // catches.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        setupError_ = "custom.conf is not JSON";
        return false;
    }
    const std::string version =
        root.contains("version") && root["version"].is_string() ? root["version"].get<std::string>() : "";
    if (version != "1.0.0" && version != "2.0.1") {
        setupError_ = "custom.conf has no known version";
        return false;
    }
    // A missing block becomes a JSON null, from which numberOf and integerOf read 0 for each
    // threshold.
    const nlohmann::json quality = root.contains("localImageQuality") ? root["localImageQuality"] : nlohmann::json();
    localImageQuality_occlusion = static_cast<float>(numberOf(quality, "occlusion"));
    localImageQuality_illumination = integerOf(quality, "illumination");
    localImageQuality_blur = static_cast<float>(numberOf(quality, "blur"));
    // The object is shared, so a second read must not keep the order of the first.
    faceVerifyActionOrder.reset();
    if (root.contains("faceVerifyActionOrder") && root["faceVerifyActionOrder"].is_string())
        faceVerifyActionOrder = root["faceVerifyActionOrder"].get<std::string>();
    faceVerifyAction.clear();
    if (root.contains("faceVerifyAction") && root["faceVerifyAction"].is_array()) {
        for (const auto& name : root["faceVerifyAction"]) {
            // Counts kept names, so an unknown one uses no slot. Duplicates stay: 25 known names
            // end as the first 20, repeats included.
            if (faceVerifyAction.size() == kMaxActions)
                break;
            auto index = name.is_string() ? actionIndex(name.get<std::string>()) : std::nullopt;
            if (index)
                faceVerifyAction.push_back(*index);
            else
                LOG_WARN("custom.conf: action {} is not known; left out", name.dump());
        }
    }
    // Version "1.0.0" has a fixed value here; "2.0.1" takes it from the file, with 0 when the key
    // is absent.
    secType = version == "1.0.0" ? 1 : integerOf(root, "policeCheck");
    if (faceVerifyAction.empty()) {
        setupError_ = "custom.conf lists no known action";
        return false;
    }
    setupError_.reset();
    return true;
}

void BDFaceActionLiveConfig::initSDK() {
    auto path = NSBundle::mainBundle().pathForResource("custom", "conf");
    // A missing path is turned into a failed result, so that one branch below covers both a file
    // not found and one not read.
    auto bytes = path ? NSFileManager::defaultManager().contentsAtPath(*path)
                      : FileResult<std::vector<uint8_t>>(failure(FileError{}));
    if (!bytes) {
        setupError_ = "custom.conf is missing";
        faceVerifyAction.clear();
    } else if (!readConfiguration(std::string(bytes.value().begin(), bytes.value().end()))) {
        // readConfiguration can return before it touches the action list, so the list of an
        // earlier run is dropped here.
        faceVerifyAction.clear();
    }
    if (setupError_)
        LOG_WARN("face check set-up: {}", *setupError_);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Written on each set-up, which also turns the voice prompt back on after a user has switched
    // it off.
    defaults.setBool(true, "SoundMode");
    defaults.setBool(true, "LiveMode");
    defaults.setBool(true, "ByOrder");
    defaults.setBool(false, "checkAgreeBtn");

    auto& kit = FaceLivenessConfig::shared();
    kit.setMinFaceSize(200);
    kit.setCropFaceSize(400, 640);
    // Must come after the configuration is read, since these fields hold their old values until
    // then.
    kit.setQualityThresholds(localImageQuality_occlusion, localImageQuality_illumination, localImageQuality_blur);
    kit.setHeadPoseLimits(10, 10, 10);
    kit.setNotFaceThreshold(0.6);
    kit.setCropEnlargeRatio(3);
    kit.setMaxCropImageNum(6);
    kit.setConditionTimeout(15);
    kit.setCheckMouthMask(true);
    kit.setMouthMaskThreshold(0.8f);
    kit.setImageScale(0.8f);
    kit.setImageEncrypteType(secType);
    (void)kit.loadModels();
}

void BDFaceActionLiveConfig::initActionLive() {
    auto& model = BDFaceLivingConfigModel::sharedInstance();
    model.liveActionArray = faceVerifyAction;
    model.numOfLiveness = static_cast<long long>(faceVerifyAction.size());
    // Just the exact text "random" gives a free order; an absent or different value keeps the
    // listed one.
    model.isByOrder = !(faceVerifyActionOrder && *faceVerifyActionOrder == "random");
}

void BDFaceActionLiveConfig::destorySDK() {
    (void)FaceLivenessConfig::shared().releaseModels();
}
