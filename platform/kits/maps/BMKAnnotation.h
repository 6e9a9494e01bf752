// What a map shows besides its tiles: annotations (a point with a title) and their views, the callout ("paopao")
// a view may show above itself, polylines with their stroke (colour, width, an optional repeating texture), and the
// member's own position. Main thread only; the map view owns the annotation views it shows.
#pragma once

#include "kits/location/CLLocation.h"
#include "kits/maps/BMKGeometry.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BMKAnnotation {
public:
    virtual ~BMKAnnotation() = default;
    virtual CLLocationCoordinate2D coordinate() const = 0;
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

class BMKPointAnnotation : public BMKAnnotation {
public:
    CLLocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(CLLocationCoordinate2D c) { coordinate_ = c; }
    std::string title() const override { return title_; }
    std::string subtitle() const override { return subtitle_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    void setSubtitle(std::string s) { subtitle_ = std::move(s); }

private:
    CLLocationCoordinate2D coordinate_;
    std::string title_, subtitle_;
};

// The member's own position as the map shows it.
struct BMKUserLocation {
    std::optional<CLLocation> location;
    std::optional<CLHeading> heading;
    bool updating = false;
};

// The callout: a view holding the caller's custom view, sized to it.
class BMKActionPaopaoView : public UIView {
public:
    explicit BMKActionPaopaoView(std::shared_ptr<UIView> customView);
    const char* className() const override { return "BMKActionPaopaoView"; }
    const std::shared_ptr<UIView>& customView() const { return custom_; }

private:
    std::shared_ptr<UIView> custom_;
};

class BMKAnnotationView : public UIView {
public:
    BMKAnnotationView(std::shared_ptr<BMKAnnotation> annotation, std::string reuseIdentifier);
    const char* className() const override { return "BMKAnnotationView"; }

    const std::shared_ptr<BMKAnnotation>& annotation() const { return annotation_; }
    virtual void setAnnotation(std::shared_ptr<BMKAnnotation> a) { annotation_ = std::move(a); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // The picture; the view takes its size.
    UIImagePtr image() const { return image_; }
    void setImage(UIImagePtr image);
    // Offset of the view's centre from the annotation's point, in points (negative y: above it).
    CGPoint centerOffset;
    bool enabled = true;
    bool canShowCallout = false;
    std::shared_ptr<BMKActionPaopaoView> paopaoView() const { return paopao_; }
    void setPaopaoView(std::shared_ptr<BMKActionPaopaoView> view);

    bool isSelected() const { return selected_; }
    // Shows the callout above the view when it may show one.
    virtual void setSelected(bool selected, bool animated = false);

    void layoutSubviews() override;

private:
    std::shared_ptr<BMKAnnotation> annotation_;
    std::string reuseIdentifier_;
    UIImagePtr image_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<BMKActionPaopaoView> paopao_;
    bool selected_ = false;
};

class BMKPinAnnotationView : public BMKAnnotationView {
public:
    using BMKAnnotationView::BMKAnnotationView;
    const char* className() const override { return "BMKPinAnnotationView"; }
    bool animatesDrop = false;
};

class BMKOverlay {
public:
    virtual ~BMKOverlay() = default;
};

class BMKPolyline : public BMKOverlay {
public:
    static std::shared_ptr<BMKPolyline> polylineWithCoordinates(std::vector<CLLocationCoordinate2D> coordinates);
    const std::vector<CLLocationCoordinate2D>& coordinates() const { return coordinates_; }
    // The line's points as map points, and the rect around them.
    std::vector<BMKMapPoint> points() const;
    BMKMapRect boundingMapRect() const;

private:
    std::vector<CLLocationCoordinate2D> coordinates_;
};

// How an overlay is stroked. With a texture the line is painted with the picture repeated along it.
class BMKPolylineView {
public:
    explicit BMKPolylineView(std::shared_ptr<BMKPolyline> polyline) : polyline_(std::move(polyline)) {}
    const std::shared_ptr<BMKPolyline>& polyline() const { return polyline_; }
    UIColor strokeColor = UIColor::colorWithRed(0.2, 0.5, 1, 1);
    double lineWidth = 6;
    UIImagePtr textureImage;

private:
    std::shared_ptr<BMKPolyline> polyline_;
};
