/*
 * Builds the view and attaches its player layer before handing it out, since the other methods
 * dereference that layer directly.
 */
#include "MainMudule/MessageModule/Browser/IDVideoPlaybackView.h"

std::shared_ptr<IDVideoPlaybackView> IDVideoPlaybackView::create(CGRect frame) {
    auto view = std::make_shared<IDVideoPlaybackView>(frame);
    view->playerLayer_ = std::make_shared<AVPlayerLayer>();
    view->playerLayer_->setFrame(view->bounds());
    view->layer().addSublayer(view->playerLayer_);
    view->setBackgroundColor(UIColor::blackColor());
    return view;
}
