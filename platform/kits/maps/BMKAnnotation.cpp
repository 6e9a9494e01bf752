// Annotation views, callouts and polylines.
#include "kits/maps/BMKAnnotation.h"

BMKActionPaopaoView::BMKActionPaopaoView(std::shared_ptr<UIView> customView) : custom_(std::move(customView)) {
    if (custom_) {
        setFrame(CGRectMake(0, 0, custom_->frame().size.width, custom_->frame().size.height));
        custom_->setFrame(bounds());
        addSubview(custom_);
    }
}

BMKAnnotationView::BMKAnnotationView(std::shared_ptr<BMKAnnotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    imageView_ = UIImageView::create();
    addSubview(imageView_);
}

void BMKAnnotationView::setImage(UIImagePtr image) {
    image_ = std::move(image);
    imageView_->setImage(image_);
    if (image_) {
        const CGRect f = frame();
        setFrame(CGRectMake(f.origin.x, f.origin.y, image_->size().width, image_->size().height));
    }
    setNeedsLayout();
}

void BMKAnnotationView::setPaopaoView(std::shared_ptr<BMKActionPaopaoView> view) {
    if (paopao_)
        paopao_->removeFromSuperview();
    paopao_ = std::move(view);
    if (paopao_ && selected_ && canShowCallout)
        addSubview(paopao_);
    setNeedsLayout();
}

void BMKAnnotationView::setSelected(bool selected, bool) {
    selected_ = selected;
    if (!paopao_)
        return;
    if (selected_ && canShowCallout)
        addSubview(paopao_);
    else
        paopao_->removeFromSuperview();
    setNeedsLayout();
}

void BMKAnnotationView::layoutSubviews() {
    imageView_->setFrame(bounds());
    if (paopao_) {
        const CGSize s = paopao_->frame().size;
        paopao_->setFrame(CGRectMake((bounds().size.width - s.width) / 2, -s.height - 4, s.width, s.height));
    }
}

std::shared_ptr<BMKPolyline> BMKPolyline::polylineWithCoordinates(std::vector<CLLocationCoordinate2D> coordinates) {
    auto line = std::make_shared<BMKPolyline>();
    for (const auto& c : coordinates)
        if (CLLocationCoordinate2DIsValid(c))
            line->coordinates_.push_back(c);
    return line;
}

std::vector<BMKMapPoint> BMKPolyline::points() const {
    std::vector<BMKMapPoint> out;
    out.reserve(coordinates_.size());
    for (const auto& c : coordinates_)
        out.push_back(BMKMapPointForCoordinate(c));
    return out;
}

BMKMapRect BMKPolyline::boundingMapRect() const {
    const auto p = points();
    return BMKMapRectForPoints(p.data(), p.size());
}
