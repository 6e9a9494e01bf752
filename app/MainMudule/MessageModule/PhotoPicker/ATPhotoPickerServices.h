// ATPhotoPickerServices: what the picker needs from the rest of the app, installed by the composition root
// (installPhotoPicker in AppEntry/AppWiring): the doodle editor for the edit action. Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/drawing/UIImage.h"

#include <functional>
#include <memory>

class ATPhotoPickerServices {
public:
    // A new editor over `image`; `send` runs with the painted image when the member sends it (the editor stays on
    // the stack: its opener closes it).
    using MakePaintEditor = std::function<std::shared_ptr<UIViewController>(
        UIImagePtr image, std::function<void(UIImagePtr painted)> send)>;

    static ATPhotoPickerServices& shared();
    MakePaintEditor makePaintEditor;
};
