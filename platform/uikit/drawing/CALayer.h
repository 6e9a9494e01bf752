// A layer: geometry (bounds, position, anchor point, transform), appearance (background, corner radius, border,
// shadow, opacity, contents image, mask) and sublayers in z-order. Views are backed by one; widgets also add
// plain, shape and gradient layers of their own. Drawing is done by the renderer (LayerRenderer) walking the tree.
// Main thread only. A layer owns its sublayers; its superlayer and its delegate (the owning view) are held
// without ownership and cleared by their owners when they go.
#pragma once

#include "uikit/drawing/CAAnimation.h"
#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIImage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CALayer;
class CGContext;

// The owner of a view's layer: draws its content and lays out its sublayers.
class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    virtual void drawLayerInContext(CALayer& layer, CGContext& ctx) = 0;
    virtual void layoutSublayersOfLayer(CALayer& layer) = 0;
};

constexpr const char* kCAGravityResize = "resize";
constexpr const char* kCAGravityResizeAspect = "resizeAspect";
constexpr const char* kCAGravityResizeAspectFill = "resizeAspectFill";
constexpr const char* kCAGravityCenter = "center";

class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }
    CALayer() = default;
    virtual ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    // Geometry. frame is derived from bounds, position, anchor point and transform.
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect b);
    CGPoint position() const { return position_; }
    void setPosition(CGPoint p);
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint p);
    CGAffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(const CGAffineTransform& t);
    CGRect frame() const;
    void setFrame(CGRect f);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) {
        if (z != zPosition_) {
            zPosition_ = z;
            markChanged();
        }
    }

    // Appearance.
    std::optional<UIColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w);
    UIColor borderColor() const { return borderColor_; }
    void setBorderColor(const UIColor& c);
    float opacity() const { return opacity_; }
    void setOpacity(float o);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m);
    std::optional<UIColor> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<UIColor> c) {
        shadowColor_ = c;
        markChanged();
    }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float o) {
        shadowOpacity_ = std::clamp(o, 0.0f, 1.0f);
        markChanged();
    }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize s) {
        shadowOffset_ = s;
        markChanged();
    }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) {
        shadowRadius_ = std::max(0.0, r);
        markChanged();
    }
    const std::optional<CGPath>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<CGPath> p) {
        shadowPath_ = std::move(p);
        markChanged();
    }
    // A layer whose alpha decides where this layer shows; its frame is in this layer's coordinates.
    std::shared_ptr<CALayer> mask() const { return mask_; }
    void setMask(std::shared_ptr<CALayer> m) {
        mask_ = std::move(m);
        markChanged();
    }
    UIImagePtr contents() const { return contents_; }
    void setContents(UIImagePtr image);
    std::string contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(const std::string& g) {
        contentsGravity_ = g;
        markChanged();
    }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s) { contentsScale_ = s > 0 ? s : 1; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    // Tree.
    CALayer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void removeFromSuperlayer();
    void replaceSublayer(const CALayer* old, const std::shared_ptr<CALayer>& with);
    std::size_t indexOfSublayer(const CALayer* layer) const;

    // Display and layout.
    void setNeedsDisplay() {
        needsDisplay_ = true;
        markChanged();
    }
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSublayers();
    // Draws this layer's own content (contents image excluded) in its bounds' coordinates: the delegate's drawing
    // for a view's layer; the path or gradient for shape and gradient layers.
    virtual void drawInContext(CGContext& ctx);
    CALayerDelegate* delegate() const { return delegate_; }
    void setDelegate(CALayerDelegate* d) { delegate_ = d; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // Change marks for a screen host: every change to what the layer shows (geometry, appearance, contents, its
    // sublayer list, a display request) counts up the layer's own count and the process-wide one, so a host can
    // tell cheaply whether anything changed and which layers to draw again. Marks never clear.
    std::uint64_t changeCount() const { return changeCount_; }
    static std::uint64_t treeChangeCount();
    // Marks the layer changed; subclasses call it from setters of what they draw.
    void markChanged();

    // Animations.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    // Implicit animations: when a property with an entry here changes, a copy of the entry is added under the
    // property's key with the old and new values (basic animations only).
    std::map<std::string, std::shared_ptr<CAAnimation>>& actions() { return actions_; }

    // Coordinates.
    CGAffineTransform transformToSuperlayer() const;
    CGPoint convertPointToLayer(CGPoint p, const CALayer* other) const;
    CGRect convertRectToLayer(CGRect r, const CALayer* other) const;
    // The deepest visible layer containing the point (in the superlayer's coordinates), or nullptr.
    CALayer* hitTest(CGPoint p);
    bool containsPoint(CGPoint p) const;

protected:
    // Called by subclasses when a property with an implicit action changes.
    void runAction(const std::string& key, const CAAnimationValue& from, const CAAnimationValue& to);

private:
    struct Attached {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        std::uint64_t id;
    };
    void finishAnimation(std::uint64_t id);
    CGAffineTransform transformFromRoot() const;

    CGRect bounds_;
    CGPoint position_;
    CGPoint anchorPoint_{0.5, 0.5};
    CGAffineTransform transform_;
    double zPosition_ = 0;
    std::optional<UIColor> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    float opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    std::optional<UIColor> shadowColor_ = UIColor::blackColor();
    float shadowOpacity_ = 0;
    CGSize shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::optional<CGPath> shadowPath_;
    std::shared_ptr<CALayer> mask_;
    UIImagePtr contents_;
    std::string contentsGravity_ = kCAGravityResize;
    double contentsScale_ = 1;
    std::string name_;
    CALayer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    CALayerDelegate* delegate_ = nullptr;
    bool needsDisplay_ = false;
    std::uint64_t changeCount_ = 0;
    bool needsLayout_ = false;
    std::vector<Attached> animations_;
    std::map<std::string, std::shared_ptr<CAAnimation>> actions_;
};
