// An image: a bitmap with a scale (pixels per point) and an orientation, or a list of frames for an animation.
// Immutable; shared through std::shared_ptr and safe to read from any thread. Loading by name runs on the main
// thread (it reads the screen's scale).
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/CGImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class UIImageOrientation { up = 0, down, left, right, upMirrored, downMirrored, leftMirrored, rightMirrored };
enum class UIImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

class UIImage;
using UIImagePtr = std::shared_ptr<UIImage>;

class UIImage {
public:
    // Size of the stand-in for a name that has no file, in points.
    static constexpr CGSize kPlaceholderSize{24, 24};

    // "NAME" from the bundle's images folder: NAME@3x.png, NAME@2x.png, NAME.png are tried, the screen's own scale
    // first; a name with an extension is taken as it is. A missing name gives a grey placeholder of
    // kPlaceholderSize (reported once per name in the log), never nullptr, so layout stays deterministic.
    // Loaded once per name (and bundle folder and screen scale) and shared afterwards.
    static UIImagePtr imageNamed(const std::string& name);
    // Forgets the pictures loaded by name, so that the next ask reads the bundle again (for a bundle whose files
    // change while the process runs).
    static void clearNamedImageCache();
    // PNG, JPEG or GIF (first frame) from a file; nullptr when missing or unreadable. "@2x"/"@3x" in the name set
    // the scale.
    static UIImagePtr imageWithContentsOfFile(const std::string& path);
    // Decoded bytes; nullptr when they are no image. A GIF gives its first frame (see animatedImageWithGIFData).
    static UIImagePtr imageWithData(const std::vector<std::uint8_t>& bytes, double scale = 1);
    // Every frame of a GIF as an animated image; nullptr when the bytes do not decode.
    static UIImagePtr animatedImageWithGIFData(const std::vector<std::uint8_t>& bytes, double scale = 1);
    static UIImagePtr imageWithCGImage(CGImageRef image, double scale = 1,
                                       UIImageOrientation orientation = UIImageOrientation::up);
    // An animated image: the frames in order, `duration` seconds for the whole cycle. nullptr for no frames.
    static UIImagePtr animatedImageWithImages(const std::vector<UIImagePtr>& images, double duration);

    // Size in points, after the orientation (left/right swap width and height).
    CGSize size() const;
    double scale() const { return scale_; }
    UIImageOrientation imageOrientation() const { return orientation_; }
    CGImageRef CGImage() const { return cg_; }
    // The frames of an animated image (empty for a still one) and its cycle length.
    const std::vector<UIImagePtr>& images() const { return images_; }
    double duration() const { return duration_; }
    bool isPlaceholder() const { return placeholder_; }
    const std::string& name() const { return name_; }

    UIEdgeInsets capInsets() const { return capInsets_; }
    // A copy that stretches only its middle when drawn larger (the edges keep their size).
    UIImagePtr resizableImageWithCapInsets(UIEdgeInsets insets) const;
    UIImageRenderingMode renderingMode() const { return renderingMode_; }
    UIImagePtr imageWithRenderingMode(UIImageRenderingMode mode) const;

    // The image drawn upright into a new bitmap of `size` points at `scale` (0: the screen's scale).
    UIImagePtr resizedImage(CGSize size, double scale = 0) const;
    // The part of the upright image inside `rect` (points); nullptr when the rectangle misses the image.
    UIImagePtr croppedImage(CGRect rect) const;
    // The pixels upright (orientation up), at the same scale.
    UIImagePtr uprightImage() const;

    // Draws into the current graphics context (UIGraphicsGetCurrentContext), respecting the orientation and the
    // cap insets. No-op without a context.
    void drawInRect(CGRect rect) const;
    void drawAtPoint(CGPoint p) const;

    // The transform from the stored bitmap's pixels to upright pixels, for a bitmap of w x h pixels.
    static void orientationTransform(UIImageOrientation o, double w, double h, double* m6);

private:
    static UIImagePtr loadNamed(const std::string& name);

    CGImageRef cg_;
    double scale_ = 1;
    UIImageOrientation orientation_ = UIImageOrientation::up;
    std::vector<UIImagePtr> images_;
    double duration_ = 0;
    bool placeholder_ = false;
    std::string name_;
    UIEdgeInsets capInsets_;
    UIImageRenderingMode renderingMode_ = UIImageRenderingMode::automatic;
};

// PNG bytes of the image's bitmap (upright); empty for nullptr.
std::vector<std::uint8_t> UIImagePNGRepresentation(const UIImagePtr& image);
// JPEG bytes at quality 0-1 (upright); empty for nullptr.
std::vector<std::uint8_t> UIImageJPEGRepresentation(const UIImagePtr& image, double quality);
