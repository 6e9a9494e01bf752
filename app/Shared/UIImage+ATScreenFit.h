// A photo file read for a full-screen page: a JPEG decoded at the smallest of libjpeg's scales that still covers the
// screen's pixels, so a camera-sized photo never decodes whole; other formats whole. Main thread (it reads the screen).
#pragma once

#include "uikit/drawing/UIImage.h"

#include <string>

// nullptr when the file is missing or holds no picture.
UIImagePtr at_imageFittingScreen(const std::string& path);
