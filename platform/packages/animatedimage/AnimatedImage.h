// AnimatedImage: a GIF kept in its compact indexed form, whose frames are composed (with their disposal) when asked
// for, each with its own delay. Below a memory bound every composed frame is kept; past it only the frame last
// composed is, and playing on composes the next from it, so a long or large GIF costs one canvas, not all its
// frames. Delays below 0.02 s (0 included) play as 0.1 s, as browsers do. Outside bytes are held to the image
// codec's limits: a canvas past ImageCodec::kMaxAnimationCanvasPixels is refused, and each frame is checked against
// one budget (ImageCodec::kMaxBitmapPixels of indexed pixels for all frames together) before its pixels are read;
// the frames read before the budget runs out, or before a broken tail, are kept. Main thread only.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <vector>

class AnimatedImage {
public:
    // Composed frames are all kept while frames x width x height x 4 stays within this many bytes.
    static constexpr std::size_t kDefaultMemoryBound = 8u << 20;

    // Nothing when the bytes are no GIF with at least one frame.
    static std::shared_ptr<AnimatedImage> animatedImageWithGIFData(const std::vector<std::uint8_t>& bytes,
                                                                   std::size_t memoryBound = kDefaultMemoryBound);
    ~AnimatedImage();
    AnimatedImage(const AnimatedImage&) = delete;
    AnimatedImage& operator=(const AnimatedImage&) = delete;

    std::size_t frameCount() const { return delays_.size(); }
    double delayAtIndex(std::size_t index) const { return index < delays_.size() ? delays_[index] : 0; }
    // When the frame starts within one loop.
    double startAtIndex(std::size_t index) const { return index < starts_.size() ? starts_[index] : total_; }
    // The sum of every frame's delay.
    double loopDuration() const { return total_; }
    CGSize size() const { return {double(width_), double(height_)}; }
    // Whether every composed frame is kept (the whole animation fits the bound).
    bool cachesAllFrames() const { return cacheAll_; }
    // The frame shown `seconds` into the animation (looping).
    std::size_t frameIndexAtTime(double seconds) const;
    // The composed frame; nullptr past the last one.
    UIImagePtr imageAtIndex(std::size_t index);
    // The first frame, composed once.
    UIImagePtr posterImage();
    // Bytes of composed frames held now (the canvas included).
    std::size_t memoryInUse() const;

private:
    AnimatedImage() = default;
    void restart();
    void composeNext();
    bool readFrames(GifFileType* gif);
    static bool readRaster(GifFileType* gif, const GifImageDesc& d, std::vector<std::uint8_t>& raster);

    struct Frame;
    std::vector<Frame> frames_;
    int width_ = 0, height_ = 0;
    std::vector<double> delays_;
    std::vector<double> starts_; // start time of each frame within the loop
    double total_ = 0;
    bool cacheAll_ = false;
    std::vector<UIImagePtr> cached_;
    UIImagePtr poster_;
    std::vector<std::uint32_t> canvas_, previous_;
    long composed_ = -1; // index of the frame the canvas shows
    UIImagePtr last_;
};
