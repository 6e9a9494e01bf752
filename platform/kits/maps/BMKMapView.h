// The map view: the generated city drawn as Web-Mercator tiles (MapTileCache) at a fractional zoom level, with
// annotation views, polylines and the member's own position on top.
//
// Camera: a centre coordinate (BD-09) and a zoom level, clamped to [minZoomLevel, maxZoomLevel]; `mapPadding` moves
// the point the centre is shown at (the middle of the padded bounds). The member drags to pan, pinches or turns the
// wheel to zoom, double-taps to zoom in; each ends in the delegate's regionDidChange with reason gesture (0); moves
// made by the program report reason API (2). Animated moves take their final place at once, as every animation
// of the view layer does.
//
// Drawing: drawRect composes the tiles of the nearest whole zoom level, scaled; tiles not cached yet are asked for
// and the view redraws when they land (hasPendingTiles() tells tests and screenshots when it is complete). A
// missing city draws the background only.
//
// Main thread only. The delegate is weak; annotation views belong to the map view while it shows them.
#pragma once

#include "kits/maps/BMKAnnotation.h"
#include "kits/maps/BMKGeometry.h"
#include "kits/maps/MapStyle.h"
#include "uikit/views/UIGestureRecognizer.h"
#include "uikit/views/UIScrollWheelReceiver.h"
#include "uikit/views/UIView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

enum BMKRegionChangeReason {
    BMKRegionChangeReasonGesture = 0,
    BMKRegionChangeReasonEvent = 1,
    BMKRegionChangeReasonAPIs = 2
};

enum BMKUserTrackingMode {
    BMKUserTrackingModeNone = 0,
    BMKUserTrackingModeHeading = 1, // the own position with its heading; the map does not follow
    BMKUserTrackingModeFollow = 2,
    BMKUserTrackingModeFollowWithHeading = 3,
};

class BMKMapView;

class BMKMapViewDelegate {
public:
    virtual ~BMKMapViewDelegate() = default;
    // nullptr: the kit's default pin.
    virtual std::shared_ptr<BMKAnnotationView> mapView_viewForAnnotation(BMKMapView&,
                                                                         const std::shared_ptr<BMKAnnotation>&) {
        return nullptr;
    }
    // nullptr: the kit's default stroke.
    virtual std::shared_ptr<BMKPolylineView> mapView_viewForOverlay(BMKMapView&, const std::shared_ptr<BMKOverlay>&) {
        return nullptr;
    }
    virtual void mapView_regionWillChangeAnimated(BMKMapView&, bool /*animated*/, BMKRegionChangeReason) {}
    virtual void mapView_regionDidChangeAnimated(BMKMapView&, bool /*animated*/, BMKRegionChangeReason) {}
    virtual void mapView_didSelectAnnotationView(BMKMapView&, BMKAnnotationView&) {}
};

class BMKMapView : public UIView, public UIScrollWheelReceiver {
public:
    explicit BMKMapView(CGRect frame = CGRectZero);
    // Makes the view and installs its gestures (they need the shared self).
    static std::shared_ptr<BMKMapView> create(CGRect frame);
    ~BMKMapView() override;
    const char* className() const override { return "BMKMapView"; }

    std::weak_ptr<BMKMapViewDelegate> delegate;

    // Camera.
    double zoomLevel() const { return zoom_; }
    void setZoomLevel(double zoom);
    double minZoomLevel() const { return minZoom_; }
    double maxZoomLevel() const { return maxZoom_; }
    void setMinZoomLevel(double z);
    void setMaxZoomLevel(double z);
    CLLocationCoordinate2D centerCoordinate() const { return center_; }
    // An invalid coordinate is ignored.
    void setCenterCoordinate(CLLocationCoordinate2D c, bool animated = false);
    BMKCoordinateRegion region() const;
    // Centres on the region and takes the largest zoom at which its span fits the padded bounds.
    void setRegion(BMKCoordinateRegion region, bool animated = false);
    // Shows `rect` (map points) as large as it fits inside the padded bounds less `edgePadding`, centred there.
    void setVisibleMapRect(BMKMapRect rect, UIEdgeInsets edgePadding, bool animated = false);
    UIEdgeInsets mapPadding() const { return padding_; }
    void setMapPadding(UIEdgeInsets padding);

    bool zoomEnabled = true;
    bool scrollEnabled = true;
    bool rotateEnabled = true;   // the city is always drawn north up; kept for callers
    bool overlookEnabled = true; // no tilt either
    bool showsUserLocation() const { return showsUser_; }
    void setShowsUserLocation(bool shows);
    BMKUserTrackingMode userTrackingMode = BMKUserTrackingModeNone;

    // A style file (MapStyle's JSON); a file that cannot be used leaves the default style, with one log line.
    void setCustomMapStyle(const std::string& path);
    const MapStyle& mapStyle() const { return style_; }

    // Annotations.
    void addAnnotation(const std::shared_ptr<BMKAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<BMKAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<BMKAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<BMKAnnotation>>& annotations);
    const std::vector<std::shared_ptr<BMKAnnotation>>& annotations() const { return annotations_; }
    std::shared_ptr<BMKAnnotationView> viewForAnnotation(const std::shared_ptr<BMKAnnotation>& annotation) const;
    std::shared_ptr<BMKAnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    void selectAnnotation(const std::shared_ptr<BMKAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<BMKAnnotation>& annotation, bool animated);

    // Overlays.
    void addOverlay(const std::shared_ptr<BMKOverlay>& overlay);
    void removeOverlay(const std::shared_ptr<BMKOverlay>& overlay);
    const std::vector<std::shared_ptr<BMKOverlay>>& overlays() const { return overlays_; }
    // The stroke an overlay is drawn with (asked of the delegate once per overlay).
    std::shared_ptr<BMKPolylineView> viewForOverlay(const std::shared_ptr<BMKOverlay>& overlay);

    // Own position.
    void updateLocationData(const BMKUserLocation& location);
    const BMKUserLocation& userLocation() const { return user_; }

    // Conversions between coordinates and points of `view` (this view for nullptr).
    CGPoint convertCoordinate(CLLocationCoordinate2D c, const UIView* toPointToView = nullptr) const;
    CLLocationCoordinate2D convertPoint(CGPoint p, const UIView* toCoordinateFromView = nullptr) const;

    // Life cycle calls of the screen that shows the map: appearing asks for the tiles again.
    void viewWillAppear();
    void viewWillDisappear();

    // True when the last drawing lacked tiles that are still being rendered (the view redraws when they land).
    bool hasPendingTiles() const { return pendingTiles_ > 0; }

    void drawRect(CGRect rect) override;
    void layoutSubviews() override;
    bool scrollWheel(CGPoint point, double dx, double dy) override;

    // The gestures, for tests that look at them.
    const std::shared_ptr<UIGestureRecognizer>& panGesture() const { return pan_; }
    const std::shared_ptr<UIGestureRecognizer>& pinchGesture() const { return pinch_; }

private:
    void installGestures();
    void handlePan(UIGestureRecognizer& g);
    void handlePinch(UIGestureRecognizer& g);
    void handleDoubleTap(UIGestureRecognizer& g);
    // Keeps `anchor` (a point of the view) over the same place while the zoom changes.
    void zoomAround(CGPoint anchor, double zoom);
    void cameraChanged();
    void regionWillChange(bool animated, BMKRegionChangeReason reason);
    void regionDidChange(bool animated, BMKRegionChangeReason reason);
    CGPoint focus() const;
    void placeAnnotationViews();
    std::shared_ptr<BMKAnnotationView> makeViewFor(const std::shared_ptr<BMKAnnotation>& annotation);
    void drawTiles(CGContext& ctx);
    void drawOverlays(CGContext& ctx);
    void drawUserLocation(CGContext& ctx);
    void tileLanded();

    CLLocationCoordinate2D center_{31.820591, 117.227219};
    double zoom_ = 16;
    double minZoom_ = 4;
    double maxZoom_ = 21;
    UIEdgeInsets padding_{};
    bool showsUser_ = false;
    MapStyle style_;
    BMKUserLocation user_;
    std::vector<std::shared_ptr<BMKAnnotation>> annotations_;
    std::map<const BMKAnnotation*, std::shared_ptr<BMKAnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<BMKAnnotationView>>> reusable_;
    std::vector<std::shared_ptr<BMKOverlay>> overlays_;
    std::map<const BMKOverlay*, std::shared_ptr<BMKPolylineView>> overlayViews_;
    std::shared_ptr<UIGestureRecognizer> pan_, pinch_, doubleTap_;
    std::shared_ptr<UIGestureRecognizerDelegate> gestureDelegate_; // lets the drag and the pinch run together
    CGPoint lastPan_{};
    double pinchStartZoom_ = 0;
    int pendingTiles_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t wheelGeneration_ = 0;
    bool wheeling_ = false;
};
