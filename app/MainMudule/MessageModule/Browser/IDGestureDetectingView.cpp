/*
 * Builds the three gesture views and routes their recognisers to the delegates. Each create()
 * first puts the view in a shared_ptr and only then installs the recognisers, because the
 * installer takes weak and strong references to the view, which a constructor could not yet
 * supply.
 */
#include "MainMudule/MessageModule/Browser/IDGestureDetectingView.h"

#include "MainMudule/MessageModule/Browser/IDGestureDetectingImageView.h"
#include "MainMudule/MessageModule/Browser/IDGestureForwarding.h"

namespace {

// A template because each picture view class declares its own gestureDetectingDelegate; both views
// still reach the delegate as UIImageView.
template <class View>
void forwardToImageDelegate(View& view, IDDetectedGesture kind, UIGestureRecognizer& g) {
    // Locked afresh for each gesture, so a delegate set after create() is found, one that has gone
    // is skipped, and a live one lasts through its callback.
    auto d = view.gestureDetectingDelegate.lock();
    if (!d)
        return;
    switch (kind) {
        case IDDetectedGesture::singleTap:
            d->imageViewSingleTapDetected(view, g);
            break;
        case IDDetectedGesture::doubleTap:
            d->imageViewDoubleTapDetected(view, g);
            break;
        case IDDetectedGesture::longPress:
            d->imageViewLongPressDetected(view, g);
            break;
    }
}

} // namespace

std::shared_ptr<IDGestureDetectingView> IDGestureDetectingView::create(CGRect frame) {
    auto view = std::make_shared<IDGestureDetectingView>(frame);
    // The view type is spelled out because it cannot be deduced through std::function from a
    // lambda.
    IDInstallGestureForwarding<IDGestureDetectingView>(
        *view, [](IDGestureDetectingView& v, IDDetectedGesture kind, UIGestureRecognizer& g) {
            auto d = v.gestureDetectingDelegate.lock();
            if (!d)
                return;
            switch (kind) {
                case IDDetectedGesture::singleTap:
                    d->viewSingleTapDetected(v, g);
                    break;
                case IDDetectedGesture::doubleTap:
                    d->viewDoubleTapDetected(v, g);
                    break;
                case IDDetectedGesture::longPress:
                    d->viewLongPressDetected(v, g);
                    break;
            }
        });
    return view;
}

std::shared_ptr<IDGestureDetectingImageView> IDGestureDetectingImageView::create(CGRect frame) {
    auto view = std::make_shared<IDGestureDetectingImageView>(frame);
    IDInstallGestureForwarding<IDGestureDetectingImageView>(*view, forwardToImageDelegate<IDGestureDetectingImageView>);
    return view;
}

std::shared_ptr<IDGestureDetectingGifView> IDGestureDetectingGifView::create(CGRect frame) {
    auto view = std::make_shared<IDGestureDetectingGifView>(frame);
    IDInstallGestureForwarding<IDGestureDetectingGifView>(*view, forwardToImageDelegate<IDGestureDetectingGifView>);
    return view;
}
