// The keys and values of the output-settings dictionaries that writers, exports and capture outputs exchange
// (nlohmann::json objects, keys as the platform spells them).
#pragma once

#include <cstdint>

inline constexpr const char* AVVideoCodecKey = "AVVideoCodecKey";
// The one codec name the writer accepts; settings without a codec pass as well.
inline constexpr const char* AVVideoCodecH264 = "avc1";
inline constexpr const char* AVVideoWidthKey = "AVVideoWidthKey";
inline constexpr const char* AVVideoHeightKey = "AVVideoHeightKey";
inline constexpr const char* AVVideoScalingModeKey = "AVVideoScalingModeKey";
inline constexpr const char* AVVideoScalingModeResizeAspectFill = "AVVideoScalingModeResizeAspectFill";
inline constexpr const char* AVVideoScalingModeResizeAspect = "AVVideoScalingModeResizeAspect";
inline constexpr const char* AVVideoScalingModeResize = "AVVideoScalingModeResize";
// Its value is an object of its own. The writer looks for the bit rate, frame rate, key frame
// interval and profile inside it, so these have no effect at the top level.
inline constexpr const char* AVVideoCompressionPropertiesKey = "AVVideoCompressionPropertiesKey";
inline constexpr const char* AVVideoAverageBitRateKey = "AverageBitRate";
inline constexpr const char* AVVideoExpectedSourceFrameRateKey = "ExpectedFrameRate";
inline constexpr const char* AVVideoMaxKeyFrameIntervalKey = "MaxKeyFrameInterval";
// The writer searches this value for "High", then for "Main", and otherwise uses baseline.
inline constexpr const char* AVVideoProfileLevelKey = "ProfileLevel";
inline constexpr const char* AVVideoProfileLevelH264BaselineAutoLevel = "H264_Baseline_AutoLevel";
inline constexpr const char* AVVideoProfileLevelH264MainAutoLevel = "H264_Main_AutoLevel";
inline constexpr const char* AVVideoProfileLevelH264HighAutoLevel = "H264_High_AutoLevel";

inline constexpr const char* AVFormatIDKey = "AVFormatIDKey";
inline constexpr const char* AVSampleRateKey = "AVSampleRateKey";
// The writer accepts 1 or 2.
inline constexpr const char* AVNumberOfChannelsKey = "AVNumberOfChannelsKey";
// Bits per second for all channels together; the writer's fallback is 64,000 for each channel.
inline constexpr const char* AVEncoderBitRateKey = "AVEncoderBitRateKey";
// The four-character code 'aac ' of MPEG-4 AAC.
inline constexpr std::uint32_t kAudioFormatMPEG4AAC = 1633772320;
