// The map view: camera, gestures, annotation views and drawing.
#include "kits/maps/BMKMapView.h"

#include "kits/maps/MapTileCache.h"
#include "kits/maps/MapTilePainter.h"

#include "foundation/Contract.h"
#include "foundation/RunLoop.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UIPinchGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWheelZoomStep = 0.25; // zoom levels per wheel notch
constexpr double kWheelSettle = 0.3;    // seconds after the last notch before the region counts as changed

// Skips the leading character and reads up to six hex digits: "#3366CC" gives red 0x33 / 255 =
// 0.2, green 0.4 and blue 0.8. Text without hex digits leaves v at 0, which is opaque black.
UIColor hexColour(const std::string& hex) {
    unsigned v = 0;
    std::sscanf(hex.c_str() + 1, "%6x", &v);
    return UIColor::colorWithRed(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1);
}

// Lets pan and pinch run at the same time. handlePan relies on this: it stays active during a
// pinch and leaves the camera alone until one finger is left.
struct TogetherDelegate : UIGestureRecognizerDelegate {
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer&) override {
        return true;
    }
};

} // namespace

BMKMapView::BMKMapView(CGRect frame) : UIView(frame) {
    // Annotation views keep their frames when their place scrolls out of the map, so without
    // clipping they would show over neighbouring views.
    setClipsToBounds(true);
}

// Gestures are installed here and not in the constructor, because shared_from_this works only once
// a shared_ptr owns the map. A map constructed directly has no gestures.
std::shared_ptr<BMKMapView> BMKMapView::create(CGRect frame) {
    auto map = std::make_shared<BMKMapView>(frame);
    map->installGestures();
    return map;
}

BMKMapView::~BMKMapView() {
    *alive_ = false;
}

void BMKMapView::installGestures() {
    // The map holds the recognizers and they hold these actions, so a strong capture would form a
    // cycle and the map would never be freed.
    std::weak_ptr<BMKMapView> weak = std::static_pointer_cast<BMKMapView>(shared_from_this());
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->handlePan(g);
    });
    auto pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->handlePinch(g);
    });
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->numberOfTapsRequired = 2;
    doubleTap->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->handleDoubleTap(g);
    });
    gestureDelegate_ = std::make_shared<TogetherDelegate>();
    pan->delegate = gestureDelegate_;
    pinch->delegate = gestureDelegate_;
    pan_ = pan;
    pinch_ = pinch;
    doubleTap_ = doubleTap;
    addGestureRecognizer(pan_);
    addGestureRecognizer(pinch_);
    addGestureRecognizer(doubleTap_);
}

// --- camera ---------------------------------------------------------------------------------------------------------

void BMKMapView::setZoomLevel(double zoom) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // std::clamp hands NaN back unchanged, and from zoom_ it would spread into every conversion
    // between coordinates and points.
    if (!std::isfinite(zoom))
        return;
    const double z = std::clamp(zoom, minZoom_, maxZoom_);
    if (z == zoom_)
        return;
    // The delegate hears of the change before the camera moves and again after cameraChanged, so
    // in the second call the annotation views already stand at their new places. An unchanged zoom
    // has returned above and sends neither call.
    regionWillChange(false, BMKRegionChangeReasonAPIs);
    zoom_ = z;
    cameraChanged();
    regionDidChange(false, BMKRegionChangeReasonAPIs);
}

void BMKMapView::setMinZoomLevel(double z) {
    // The limit is held between 3 and the current maximum. To move both limits up, raise the
    // maximum first: with a maximum of 15, asking for a minimum of 17 gives 15.
    minZoom_ = std::clamp(z, 3.0, maxZoom_);
    if (zoom_ < minZoom_)
        setZoomLevel(minZoom_);
}

void BMKMapView::setMaxZoomLevel(double z) {
    // Mirrors setMinZoomLevel: the value cannot go below the current minimum or above 21, the
    // highest level drawTiles asks tiles for.
    maxZoom_ = std::clamp(z, minZoom_, 21.0);
    if (zoom_ > maxZoom_)
        setZoomLevel(maxZoom_);
}

// The camera jumps at once; `animated` is only passed on to the delegate. Unlike setZoomLevel,
// setting the value already in place still sends both region callbacks.
void BMKMapView::setCenterCoordinate(CLLocationCoordinate2D c, bool animated) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!CLLocationCoordinate2DIsValid(c))
        return;
    regionWillChange(animated, BMKRegionChangeReasonAPIs);
    center_ = c;
    cameraChanged();
    regionDidChange(animated, BMKRegionChangeReasonAPIs);
}

// The span is measured between the corners of the full bounds, padding included, while the centre
// is the coordinate shown at focus().
BMKCoordinateRegion BMKMapView::region() const {
    const CGRect b = bounds();
    const auto nw = convertPoint({b.origin.x, b.origin.y});
    const auto se = convertPoint({b.origin.x + b.size.width, b.origin.y + b.size.height});
    return {center_, {std::fabs(nw.latitude - se.latitude), std::fabs(se.longitude - nw.longitude)}};
}

void BMKMapView::setRegion(BMKCoordinateRegion r, bool animated) {
    // The comparisons are negated so that a NaN span is turned away together with zero and
    // negative ones.
    if (!CLLocationCoordinate2DIsValid(r.center) || !(r.span.latitudeDelta > 0) || !(r.span.longitudeDelta > 0))
        return;
    // The floor of one point keeps log2 finite when the map has no size yet or the padding takes
    // all of it.
    const double w = std::max(1.0, bounds().size.width - padding_.left - padding_.right);
    const double h = std::max(1.0, bounds().size.height - padding_.top - padding_.bottom);
    const auto a = BMKMapPointForCoordinate(
        {r.center.latitude - r.span.latitudeDelta / 2, r.center.longitude - r.span.longitudeDelta / 2});
    const auto b = BMKMapPointForCoordinate(
        {r.center.latitude + r.span.latitudeDelta / 2, r.center.longitude + r.span.longitudeDelta / 2});
    // World points per metre at zoom 0, then the zoom at which the span fills the bounds.
    const double perMetre = MapWorld::worldSize(0) / (2 * MapWorld::kEarthHalf);
    // A span of 90 degrees of longitude is a quarter of the world, 64 points at zoom 0. On a width
    // of 1024 points that gives log2(1024 / 64) = zoom 4.
    const double zx = std::log2(w / (std::fabs(b.x - a.x) * perMetre));
    const double zy = std::log2(h / (std::fabs(b.y - a.y) * perMetre));
    regionWillChange(animated, BMKRegionChangeReasonAPIs);
    center_ = r.center;
    // The smaller zoom is the one at which both the width and the height fit; the larger would cut
    // off one of them.
    zoom_ = std::clamp(std::min(zx, zy), minZoom_, maxZoom_);
    cameraChanged();
    regionDidChange(animated, BMKRegionChangeReasonAPIs);
}

void BMKMapView::setVisibleMapRect(BMKMapRect rect, UIEdgeInsets edge, bool animated) {
    // Zero sizes pass, since a single point is a valid rect here; negative and NaN sizes do not.
    if (!(rect.size.width >= 0) || !(rect.size.height >= 0))
        return;
    const double w = std::max(1.0, bounds().size.width - padding_.left - padding_.right - edge.left - edge.right);
    const double h = std::max(1.0, bounds().size.height - padding_.top - padding_.bottom - edge.top - edge.bottom);
    const double perMetre = MapWorld::worldSize(0) / (2 * MapWorld::kEarthHalf);
    // A single point (or a line) fits at any zoom: the largest is taken.
    const double zx = rect.size.width > 0 ? std::log2(w / (rect.size.width * perMetre)) : maxZoom_;
    const double zy = rect.size.height > 0 ? std::log2(h / (rect.size.height * perMetre)) : maxZoom_;
    regionWillChange(animated, BMKRegionChangeReasonAPIs);
    // zoom_ and then center_ must be set before the convertPoint call below, which reads both to
    // turn the padding shift into a coordinate.
    zoom_ = std::clamp(std::min(zx, zy), minZoom_, maxZoom_);
    center_ = BMKCoordinateForMapPoint({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    // The rectangle's centre goes to the middle of the area left by the edge padding.
    const CGPoint f = focus();
    // With edge.left 100 and edge.right 0, the coordinate 50 points left of the focus becomes the
    // centre, so the rect's middle is drawn 50 points right of the focus, midway across the area
    // left free.
    center_ = convertPoint(CGPointMake(f.x - (edge.left - edge.right) / 2, f.y - (edge.top - edge.bottom) / 2));
    cameraChanged();
    regionDidChange(animated, BMKRegionChangeReasonAPIs);
}

// center_ stays the same while focus() moves, so the whole map shifts on screen. The delegate gets
// no region callbacks for this.
void BMKMapView::setMapPadding(UIEdgeInsets padding) {
    padding_ = padding;
    cameraChanged();
}

void BMKMapView::setShowsUserLocation(bool shows) {
    showsUser_ = shows;
    setNeedsDisplay();
}

void BMKMapView::setCustomMapStyle(const std::string& path) {
    // The style's fingerprint is part of each tile key, so the next draw looks up tiles of the new
    // style and does not pick up those of the old one.
    style_ = MapStyle::fromFile(path);
    setNeedsDisplay();
}

// The point of the view where center_ is drawn: the middle of the area inside the padding. With a
// width of 400, left padding 100 and right padding 0, x is 100 + 300 / 2 = 250. Camera
// calculations measure their offsets from here.
CGPoint BMKMapView::focus() const {
    const CGRect b = bounds();
    return {b.origin.x + padding_.left + (b.size.width - padding_.left - padding_.right) / 2,
            b.origin.y + padding_.top + (b.size.height - padding_.top - padding_.bottom) / 2};
}

CGPoint BMKMapView::convertCoordinate(CLLocationCoordinate2D c, const UIView* view) const {
    const auto p = BMKMapPointForCoordinate(c), o = BMKMapPointForCoordinate(center_);
    const CGPoint f = focus();
    // Takes the distance from the centre in world points at the current zoom and adds it to the
    // focus. World points and view points both run down in y, so no sign changes.
    const CGPoint here{f.x + MapWorld::worldX(p, zoom_) - MapWorld::worldX(o, zoom_),
                       f.y + MapWorld::worldY(p, zoom_) - MapWorld::worldY(o, zoom_)};
    // No view, or the map itself, means the map's own coordinate space.
    return view && view != this ? convertPointToView(here, view) : here;
}

// The exact reverse of convertCoordinate, using the same focus, zoom and centre. A change to one
// formula must be made in the other, or gestures will drift.
CLLocationCoordinate2D BMKMapView::convertPoint(CGPoint point, const UIView* view) const {
    const CGPoint here = view && view != this ? convertPointFromView(point, view) : point;
    const auto o = BMKMapPointForCoordinate(center_);
    const CGPoint f = focus();
    return BMKCoordinateForMapPoint(MapWorld::mapPointForWorld(MapWorld::worldX(o, zoom_) + here.x - f.x,
                                                               MapWorld::worldY(o, zoom_) + here.y - f.y, zoom_));
}

void BMKMapView::zoomAround(CGPoint anchor, double zoom) {
    // Must be read before zoom_ changes, as it is the place under the anchor at the old zoom.
    const auto fixed = convertPoint(anchor);
    zoom_ = std::clamp(zoom, minZoom_, maxZoom_);
    // Move the centre so that `fixed` is under `anchor` again.
    const auto p = BMKMapPointForCoordinate(fixed);
    const CGPoint f = focus();
    // With the anchor 100 points right of the focus and one level of zoom in, the place would move
    // to 200 points away; the centre moves 100 points towards it to bring it back. No region
    // callbacks are sent here, so the callers send them around this call.
    center_ = BMKCoordinateForMapPoint(MapWorld::mapPointForWorld(
        MapWorld::worldX(p, zoom_) - (anchor.x - f.x), MapWorld::worldY(p, zoom_) - (anchor.y - f.y), zoom_));
    cameraChanged();
}

// To be called after any change to center_, zoom_ or padding_. Annotation views are subviews and
// move at once; tiles, overlays and the user's dot follow with the next drawRect.
void BMKMapView::cameraChanged() {
    placeAnnotationViews();
    setNeedsDisplay();
}

void BMKMapView::regionWillChange(bool animated, BMKRegionChangeReason reason) {
    if (auto d = delegate.lock())
        d->mapView_regionWillChangeAnimated(*this, animated, reason);
}

void BMKMapView::regionDidChange(bool animated, BMKRegionChangeReason reason) {
    if (auto d = delegate.lock())
        d->mapView_regionDidChangeAnimated(*this, animated, reason);
}

// --- gestures -------------------------------------------------------------------------------------------------------

void BMKMapView::handlePan(UIGestureRecognizer& g) {
    if (!scrollEnabled)
        return;
    // The cast holds because installGestures attaches this handler to the pan recognizer alone.
    // handlePinch depends on the same pairing.
    auto& pan = static_cast<UIPanGestureRecognizer&>(g);
    // The map follows the finger from where it touched down, the movement before the drag was recognised included.
    const CGPoint at = g.locationInView(this);
    switch (g.state()) {
        case UIGestureRecognizerState::began:
            lastPan_ = pan.startLocationInView(this);
            regionWillChange(false, BMKRegionChangeReasonGesture);
            [[fallthrough]];
        case UIGestureRecognizerState::changed: {
            if (g.numberOfTouches() != 1) { // a pinch moves the camera itself
                // The finger position is still tracked during a pinch, so the map does not jump
                // when one finger lifts and the pan takes over again.
                lastPan_ = at;
                break;
            }
            const CGPoint f = focus();
            // A finger moving 10 points right makes the coordinate 10 points left of the focus the
            // new centre, so the map moves right with it.
            center_ = convertPoint({f.x - (at.x - lastPan_.x), f.y - (at.y - lastPan_.y)});
            lastPan_ = at;
            cameraChanged();
            break;
        }
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled:
            regionDidChange(false, BMKRegionChangeReasonGesture);
            break;
        default:
            break;
    }
}

void BMKMapView::handlePinch(UIGestureRecognizer& g) {
    if (!zoomEnabled)
        return;
    auto& pinch = static_cast<UIPinchGestureRecognizer&>(g);
    switch (g.state()) {
        case UIGestureRecognizerState::began:
            // The scale is relative to the start of the pinch, so the zoom at that moment is kept
            // as the base. Adding to the current zoom on each event would count the same movement
            // again and again.
            pinchStartZoom_ = zoom_;
            regionWillChange(false, BMKRegionChangeReasonGesture);
            [[fallthrough]];
        case UIGestureRecognizerState::changed:
            // log2 needs a positive, finite scale. From a start at zoom 12, scale 2 gives 13 and
            // scale 0.5 gives 11.
            if (pinch.scale() > 0 && std::isfinite(pinch.scale()))
                zoomAround(g.locationInView(this), pinchStartZoom_ + std::log2(pinch.scale()));
            break;
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled:
            regionDidChange(false, BMKRegionChangeReasonGesture);
            break;
        default:
            break;
    }
}

void BMKMapView::handleDoubleTap(UIGestureRecognizer& g) {
    if (!zoomEnabled || g.state() != UIGestureRecognizerState::ended)
        return;
    regionWillChange(true, BMKRegionChangeReasonGesture);
    // The tapped place stays under the finger. At the maximum zoom the clamp in zoomAround leaves
    // the camera where it is, yet both callbacks are still sent.
    zoomAround(g.locationInView(this), zoom_ + 1);
    regionDidChange(true, BMKRegionChangeReasonGesture);
}

// Treats a run of wheel notches as one region change: the first notch sends the "will" callback
// and a timer after the last one sends the "did". Returns false when the wheel was not used.
bool BMKMapView::scrollWheel(CGPoint point, double, double dy) {
    if (!zoomEnabled || dy == 0)
        return false;
    if (!wheeling_)
        regionWillChange(false, BMKRegionChangeReasonGesture);
    wheeling_ = true;
    zoomAround(point, zoom_ + dy * kWheelZoomStep);
    // Each notch makes the timers posted before it out of date. Three quick notches post blocks
    // numbered 1, 2 and 3; only block 3 still matches when it runs, so the change is reported
    // once, kWheelSettle after the last notch.
    const std::uint64_t generation = ++wheelGeneration_;
    std::weak_ptr<BMKMapView> weak = std::static_pointer_cast<BMKMapView>(shared_from_this());
    RunLoop::main().postAfter(kWheelSettle, [weak, generation] {
        if (auto self = weak.lock(); self && self->wheelGeneration_ == generation) {
            self->wheeling_ = false;
            self->regionDidChange(false, BMKRegionChangeReasonGesture);
        }
    });
    return true;
}

// --- annotations ----------------------------------------------------------------------------------------------------

std::shared_ptr<BMKAnnotationView> BMKMapView::makeViewFor(const std::shared_ptr<BMKAnnotation>& annotation) {
    // The delegate may supply a view, for instance a reused one; if there is no delegate or it
    // returns null, a standard pin is made.
    std::shared_ptr<BMKAnnotationView> view;
    if (auto d = delegate.lock())
        view = d->mapView_viewForAnnotation(*this, annotation);
    if (!view) {
        view = std::make_shared<BMKPinAnnotationView>(annotation, "com.quillory.maps.pin");
        view->setImage(UIImage::imageNamed("icon_location_search_location"));
        // Lifts the pin by half its height so that its bottom edge, not its middle, sits on the
        // coordinate. The image is set first because the height is read from the frame.
        view->centerOffset = {0, -view->frame().size.height / 2};
    }
    // A view from the reuse pool may still carry its former annotation, so the annotation is set
    // on every path.
    view->setAnnotation(annotation);
    return view;
}

void BMKMapView::addAnnotation(const std::shared_ptr<BMKAnnotation>& annotation) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // An annotation is known by its address, so adding the same object twice does nothing.
    if (!annotation || views_.count(annotation.get()))
        return;
    // This list shares ownership of the annotation, which keeps the raw pointer used as the key in
    // views_ valid until removal.
    annotations_.push_back(annotation);
    auto view = makeViewFor(annotation);
    views_[annotation.get()] = view;
    addSubview(view);
    placeAnnotationViews();
}

void BMKMapView::addAnnotations(const std::vector<std::shared_ptr<BMKAnnotation>>& annotations) {
    for (const auto& a : annotations)
        addAnnotation(a);
}

void BMKMapView::removeAnnotation(const std::shared_ptr<BMKAnnotation>& annotation) {
    auto it = views_.find(annotation.get());
    if (it == views_.end())
        return;
    it->second->removeFromSuperview();
    // Cleared before the view enters the pool, so that it does not come back selected for another
    // annotation.
    it->second->setSelected(false);
    auto& pool = reusable_[it->second->reuseIdentifier()];
    // The pool keeps at most eight views for each identifier; further ones are not kept for reuse.
    if (pool.size() < 8)
        pool.push_back(it->second);
    views_.erase(it);
    annotations_.erase(std::remove(annotations_.begin(), annotations_.end(), annotation), annotations_.end());
}

void BMKMapView::removeAnnotations(const std::vector<std::shared_ptr<BMKAnnotation>>& annotations) {
    // Loops over a copy because removeAnnotation erases from annotations_, which would shift under
    // the loop if the caller passed that very list.
    for (const auto& a : std::vector<std::shared_ptr<BMKAnnotation>>(annotations))
        removeAnnotation(a);
}

std::shared_ptr<BMKAnnotationView> BMKMapView::viewForAnnotation(const std::shared_ptr<BMKAnnotation>& a) const {
    auto it = views_.find(a.get());
    return it == views_.end() ? nullptr : it->second;
}

// Takes the view out of the pool, so it is handed out once until removeAnnotation puts it back.
// Null means the caller must make a new one.
std::shared_ptr<BMKAnnotationView> BMKMapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& id) {
    auto it = reusable_.find(id);
    if (it == reusable_.end() || it->second.empty())
        return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

void BMKMapView::selectAnnotation(const std::shared_ptr<BMKAnnotation>& annotation, bool animated) {
    // An annotation that is not on the map or whose view is disabled is ignored. Other selected
    // views stay selected, and the delegate is told even when this one was selected already.
    if (auto view = viewForAnnotation(annotation); view && view->enabled) {
        view->setSelected(true, animated);
        if (auto d = delegate.lock())
            d->mapView_didSelectAnnotationView(*this, *view);
    }
}

void BMKMapView::deselectAnnotation(const std::shared_ptr<BMKAnnotation>& annotation, bool animated) {
    if (auto view = viewForAnnotation(annotation))
        view->setSelected(false, animated);
}

void BMKMapView::placeAnnotationViews() {
    for (const auto& a : annotations_) {
        auto it = views_.find(a.get());
        // addAnnotation lists the annotation before its view exists. A delegate that moves the
        // camera while supplying that view gets here with no entry yet.
        if (it == views_.end())
            continue;
        BMKAnnotationView& v = *it->second;
        const CGPoint at = convertCoordinate(a->coordinate());
        const CGSize s = v.frame().size;
        // centerOffset shifts the view's centre, not its corner. For a place at (100, 200), a 20
        // by 40 view and offset (0, -20), the origin is (90, 160) and the bottom edge lies at 200.
        v.setFrame(CGRectMake(at.x + v.centerOffset.x - s.width / 2, at.y + v.centerOffset.y - s.height / 2, s.width,
                              s.height));
    }
}

void BMKMapView::layoutSubviews() {
    UIView::layoutSubviews();
    // focus() depends on the bounds, so after a resize the same coordinate belongs at a different
    // point.
    placeAnnotationViews();
}

// --- overlays and own position --------------------------------------------------------------------------------------

void BMKMapView::addOverlay(const std::shared_ptr<BMKOverlay>& overlay) {
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end())
        return;
    overlays_.push_back(overlay);
    setNeedsDisplay();
}

void BMKMapView::removeOverlay(const std::shared_ptr<BMKOverlay>& overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
    // Dropping the cached view also means that an overlay added again asks the delegate for a new
    // one.
    overlayViews_.erase(overlay.get());
    setNeedsDisplay();
}

// Makes the view on first use, during drawing, and keeps it: from the delegate if it gives one,
// otherwise a plain line view if the overlay is a polyline.
std::shared_ptr<BMKPolylineView> BMKMapView::viewForOverlay(const std::shared_ptr<BMKOverlay>& overlay) {
    if (auto it = overlayViews_.find(overlay.get()); it != overlayViews_.end())
        return it->second;
    std::shared_ptr<BMKPolylineView> view;
    if (auto d = delegate.lock())
        view = d->mapView_viewForOverlay(*this, overlay);
    if (!view)
        if (auto line = std::dynamic_pointer_cast<BMKPolyline>(overlay))
            view = std::make_shared<BMKPolylineView>(line);
    // Null is stored as well, so the delegate is not asked again on every draw for an overlay that
    // has no view. drawOverlays skips such entries.
    overlayViews_[overlay.get()] = view;
    return view;
}

// Merges the update into user_: a missing or invalid location, or a missing heading, leaves the
// last known one in place.
void BMKMapView::updateLocationData(const BMKUserLocation& location) {
    if (location.location && CLLocationCoordinate2DIsValid(location.location->coordinate()))
        user_.location = location.location;
    if (location.heading)
        user_.heading = location.heading;
    user_.updating = location.updating;
    // Both follow modes recentre the map through setCenterCoordinate, so the delegate sees each
    // followed update as a region change with the API reason.
    if (user_.location &&
        (userTrackingMode == BMKUserTrackingModeFollow || userTrackingMode == BMKUserTrackingModeFollowWithHeading))
        setCenterCoordinate(user_.location->coordinate(), true);
    setNeedsDisplay();
}

void BMKMapView::viewWillAppear() {
    setNeedsDisplay();
}

void BMKMapView::viewWillDisappear() {}

// --- drawing --------------------------------------------------------------------------------------------------------

void BMKMapView::tileLanded() {
    setNeedsDisplay();
}

void BMKMapView::drawTiles(CGContext& ctx) {
    const double scale = UIScreen::mainScreen().scale();
    // Tiles exist at whole levels only, so the nearest is drawn and scaled. Zoom 12.4 uses level
    // 12 enlarged by 2^0.4, about 1.32; zoom 12.6 uses level 13 shrunk to about 0.76.
    const int tz = static_cast<int>(std::lround(std::clamp(zoom_, 0.0, 21.0)));
    const double factor = std::pow(2.0, zoom_ - tz); // screen points per tile point
    const double tilePoints = MapWorld::kTileSize * factor;
    const auto o = BMKMapPointForCoordinate(center_);
    const CGPoint f = focus();
    // World points (at the tile zoom) of the view's top-left corner.
    const double left = MapWorld::worldX(o, tz) - f.x / factor, top = MapWorld::worldY(o, tz) - f.y / factor;
    const CGRect b = bounds();
    const int tiles = 1 << tz;
    // floor, not a plain cast: left is negative when the view reaches past the western edge, and a
    // cast would round -0.5 to column 0 and lose column -1.
    const int x0 = static_cast<int>(std::floor(left / MapWorld::kTileSize));
    const int y0 = static_cast<int>(std::floor(top / MapWorld::kTileSize));
    const int x1 = static_cast<int>(std::floor((left + b.size.width / factor) / MapWorld::kTileSize));
    const int y1 = static_cast<int>(std::floor((top + b.size.height / factor) / MapWorld::kTileSize));
    cairo_t* cr = ctx.cairo();
    std::weak_ptr<BMKMapView> weak = std::static_pointer_cast<BMKMapView>(shared_from_this());
    // The screen scale is stored in thousandths as an integer, so a scale of 1.5 becomes 1500 and
    // keys compare exactly.
    MapTileKey key{style_.fingerprint(), tz, 0, 0, static_cast<int>(std::lround(scale * 1000))};
    std::vector<MapTilePlacement> placed;
    // Rows are cut to the world, since nothing lies beyond its north and south edges. Columns are
    // not, because the map repeats from east to west.
    for (int ty = std::max(0, y0); ty <= std::min(tiles - 1, y1); ++ty)
        for (int tx = x0; tx <= x1; ++tx) {
            // C++ keeps the sign in %, hence the second step: with 4 tiles, column -1 gives (-1 +
            // 4) % 4 = 3, the easternmost tile.
            key.x = ((tx % tiles) + tiles) % tiles;
            key.y = ty;
            // Placed by the unwrapped column, so a repeated tile appears beside its neighbour and
            // not at its first position.
            const CGRect at = CGRectMake((tx * MapWorld::kTileSize - left) * factor,
                                         (ty * MapWorld::kTileSize - top) * factor, tilePoints, tilePoints);
            CGImageRef tile = MapTileCache::shared().find(key);
            if (!tile) {
                ++pendingTiles_;
                // The tile is left out of this pass. When it arrives, tileLanded asks for a
                // redraw, and that pass looks it up again. The weak pointer lets the map go away
                // while requests are still open.
                MapTileCache::shared().request(key, style_, [weak] {
                    if (auto self = weak.lock())
                        self->tileLanded();
                });
                continue;
            }
            placed.push_back({std::move(tile), at});
        }
    MapTilePainter::paint(cr, placed, [&] {
        ctx.setFillColor(hexColour(style_.background));
        ctx.fillRect(b);
    });
    // The painter works on the raw cairo context, so the tiles are entered in the drawing record
    // here, with their bounds converted to the record's point space.
    for (const auto& p : placed) {
        CGDrawOp op;
        op.kind = CGDrawOp::Kind::image;
        op.bounds = ctx.toPointSpace(p.at);
        ctx.record(op);
    }
}

void BMKMapView::drawOverlays(CGContext& ctx) {
    for (const auto& overlay : overlays_) {
        auto view = viewForOverlay(overlay);
        // A line needs at least two points; overlays without a view or polyline are skipped too.
        if (!view || !view->polyline() || view->polyline()->coordinates().size() < 2)
            continue;
        // Keeps this line's width, cap, join and colour from reaching the next overlay or the
        // user's dot.
        ctx.saveGState();
        ctx.beginPath();
        bool first = true;
        for (const auto& c : view->polyline()->coordinates()) {
            const CGPoint p = convertCoordinate(c);
            first ? ctx.moveToPoint(p.x, p.y) : ctx.addLineToPoint(p.x, p.y);
            first = false;
        }
        ctx.setLineWidth(view->lineWidth);
        ctx.setLineCap(CGLineCap::round);
        ctx.setLineJoin(CGLineJoin::round);
        if (view->textureImage && view->textureImage->CGImage()) {
            // The texture repeats along the page; the stroke's shape cuts it out.
            cairo_t* cr = ctx.cairo();
            const auto& img = *view->textureImage;
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(img.CGImage()->surface());
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_matrix_t m;
            // A pattern matrix maps drawing space to image space. For an image of scale 2, one
            // point must cover two pixels, so the matrix scales up by 2 and the texture appears at
            // its size in points.
            cairo_matrix_init_scale(&m, img.scale(), img.scale());
            cairo_pattern_set_matrix(pattern, &m);
            ctx.setStrokeColor(view->strokeColor);
            ctx.strokePath(); // recorded for tests; the texture is painted over it
            // Stroking uses up the current path, so it is built a second time, now straight on
            // cairo, for the textured stroke.
            ctx.beginPath();
            first = true;
            for (const auto& c : view->polyline()->coordinates()) {
                const CGPoint p = convertCoordinate(c);
                first ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
                first = false;
            }
            cairo_set_line_width(cr, view->lineWidth);
            cairo_set_source(cr, pattern);
            cairo_stroke(cr);
            // cairo_set_source took its own reference, so this releases only the one made by the
            // create call.
            cairo_pattern_destroy(pattern);
        } else {
            ctx.setStrokeColor(view->strokeColor);
            ctx.strokePath();
        }
        ctx.restoreGState();
    }
}

void BMKMapView::drawUserLocation(CGContext& ctx) {
    if (!showsUser_ || !user_.location)
        return;
    const CGPoint p = convertCoordinate(user_.location->coordinate());
    // A negative true heading means that the direction is not valid. The cone is shown only in the
    // tracking modes other than none and plain follow.
    if (user_.heading && user_.heading->trueHeading >= 0 && userTrackingMode != BMKUserTrackingModeNone &&
        userTrackingMode != BMKUserTrackingModeFollow) {
        // Headings count clockwise from north, while arc angles start at the x axis and, with y
        // down, also run clockwise. Heading 90, east, becomes angle 0 and points right.
        const double a = (user_.heading->trueHeading - 90) * M_PI / 180;
        ctx.setFillColor(UIColor::colorWithRed(0.16, 0.5, 1, 0.35));
        ctx.beginPath();
        ctx.moveToPoint(p.x, p.y);
        // The cone reaches 0.45 radians to each side, about 52 degrees in all. It is drawn before
        // the dot, which covers its tip.
        ctx.addArc(p.x, p.y, 26, a - 0.45, a + 0.45, false);
        ctx.closePath();
        ctx.fillPath();
    }
    ctx.setFillColor(UIColor::whiteColor());
    // The white disc is 18 points wide and the blue one over it 13, which leaves a white ring 2.5
    // points wide.
    ctx.fillEllipseInRect(CGRectMake(p.x - 9, p.y - 9, 18, 18));
    ctx.setFillColor(UIColor::colorWithRed(0.16, 0.5, 1, 1));
    ctx.fillEllipseInRect(CGRectMake(p.x - 6.5, p.y - 6.5, 13, 13));
}

void BMKMapView::drawRect(CGRect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    // Counts the tiles missing in this pass only; drawTiles raises it for each lookup that fails.
    pendingTiles_ = 0;
    // Later calls paint over earlier ones, so tiles come first, then lines, then the user's dot.
    // Annotation views are subviews and appear above all three.
    drawTiles(*ctx);
    drawOverlays(*ctx);
    drawUserLocation(*ctx);
}
