// The ID-card kit's capture screen: the back camera's picture full screen with a card-shaped frame, a caption for
// the side asked for (card type 3: the portrait side, 4: the national-emblem side) and a shutter button. A tap on
// the shutter takes the camera's newest picture, turned upright, and hands it to the image handler on the kit's
// still-image queue (off the main thread); the screen stays until its presenter dismisses it. A refused camera or a
// camera without pictures shows a line saying so, and the shutter does nothing. The screen's camera shows the
// asked side's scene ("idcard-portrait" / "idcard-emblem", media/capture/AVCaptureDevice.h).
//
// Main thread only, except the image handler.
#pragma once

#include "media/capture/AVCaptureSession.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>

class IDCardCaptureController : public UIViewController {
public:
    using ImageHandler = std::function<void(UIImagePtr picture)>;
    static std::shared_ptr<IDCardCaptureController> create(int cardType, ImageHandler handler);
    const char* className() const override { return "IDCardCaptureController"; }
    ~IDCardCaptureController() override;

    // The kit remembers the last card it saw across captures; this forgets it.
    static void forgetRememberedCard();

    int cardType() const { return cardType_; }
    void takePicture();
    const std::shared_ptr<UIButton>& shutterButton() const { return shutter_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return status_; }
    const AVCaptureSessionRef& session() const { return session_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    IDCardCaptureController() = default;
    bool setUpCamera();
    int cardType_ = 3;
    ImageHandler handler_;
    AVCaptureSessionRef session_;
    std::shared_ptr<AVCaptureStillImageOutput> still_;
    std::shared_ptr<AVCaptureVideoPreviewLayer> preview_;
    std::shared_ptr<UIButton> shutter_;
    std::shared_ptr<UILabel> status_;
    bool ready_ = false;
};
