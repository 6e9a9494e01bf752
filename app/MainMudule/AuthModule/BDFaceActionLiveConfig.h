// The face-liveness set-up of step 3. BDFaceActionLiveConfig reads the bundle's "custom.conf" (versions "1.0.0"
// and "2.0.1": quality thresholds, the action names and their order), writes the check's user-defaults keys, tunes
// the face-liveness kit and loads its models; BDFaceLivingConfigModel holds the action sequence the check asks for.
//
// Action names are "eye", "mouth", "headRight", "headLeft", "headUp", "headDown" and "yaw" (indexes 0 to 6); other
// names are left out, and at most kMaxActions are kept. A missing file, bytes that are not JSON, an unknown version
// or a list with no known action left is a set-up error (setupError()), so the check never passes without an action.
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

class BDFaceLivingConfigModel {
public:
    static BDFaceLivingConfigModel& sharedInstance();
    void resetState();
    std::vector<int> liveActionArray;
    bool isByOrder = false;
    long long numOfLiveness = 0;
};

class BDFaceActionLiveConfig {
public:
    static BDFaceActionLiveConfig& sharedInstance();
    static constexpr std::size_t kMaxActions = 20;

    void initSDK();
    void initActionLive();
    void destorySDK();
    // The index of an action name, or none for a name the table lacks.
    static std::optional<int> actionIndex(const std::string& name);
    // Reads a configuration text into the fields (what initSDK does with the file's bytes); false when it is not a
    // usable configuration.
    bool readConfiguration(const std::string& text);
    const std::optional<std::string>& setupError() const { return setupError_; }

    float localImageQuality_occlusion = 0;
    int localImageQuality_illumination = 0;
    float localImageQuality_blur = 0;
    std::vector<int> faceVerifyAction;
    std::optional<std::string> faceVerifyActionOrder;
    int secType = 0;

private:
    std::optional<std::string> setupError_;
};
