// HostScript: the small scripts the host plays for demos and end-to-end tests, one step per line.
//
//   tap X Y                   a finger down and up at window point (X, Y)
//   doubletap X Y             two taps at the point within one frame
//   longpress X Y [SECONDS]   held (default 1 s)
//   drag X1 Y1 X2 Y2 [SECONDS]  pressed at the first point, moved to the second (default 0.3 s), released
//   scroll X Y DY [DX]        wheel notches at the point (positive DY shows what is above)
//   type TEXT                 the rest of the line typed into the first responder
//   compose TEXT              the rest of the line as an input method's composition (marked text)
//   key NAME                  return, backspace, delete, tab, left, right, up, down, home, end, selectall, copy,
//                             cut, paste
//   wait SECONDS              lets the app run
//   waitcolor X Y R G B SECONDS  lets the app run until the window's pixel at point (X, Y) is the colour (each
//                             channel 0-255, within kColourTolerance), for at most SECONDS; in vain, the script
//                             goes on and the run ends with HostWindow::kWaitedInVain
//   waitlog "TEXT" SECONDS    lets the app run until it logs a line holding TEXT (the quotes' inside, taken as
//                             typed), for at most SECONDS; lines count from the one after the line the script's
//                             previous waitlog step matched (from the host's opening for the first); in vain as above
//   waitfile PATH SECONDS     lets the app run until a file exists at PATH (the words before SECONDS), for at most
//                             SECONDS; in vain as above
//   waitstill SECONDS         lets the app run until the screen is at rest (no scroll view dragged or decelerating,
//                             no animation that ends by itself still running, and two frames drawn in a row
//                             identical or none drawn for a moment), for at most SECONDS; in vain as above, naming
//                             what still moved
//   screenshot FILE           writes the window's picture as PNG
//   memorywarning             the app receives a memory warning now (HostMemory)
//   memory LABEL              prints "memory LABEL: resident N kB, peak N kB" on standard output
//   quit                      closes the window (the end of the script does too)
// Blank lines and lines starting with '#' are skipped. Numbers are decimal; points are in window points.
//
// parse() turns the text into primitive actions (finger down/move/up, pauses, text, keys, pictures) so the player
// needs no knowledge of gestures; a line that does not parse gives its line number and what is wrong. Plain values.
#pragma once

#include "foundation/Result.h"
#include "host/HostInput.h"

#include <cstdint>
#include <string>
#include <vector>

struct HostAction {
    enum class Kind {
        down,
        move,
        up,
        pause,
        waitColour,
        waitLog,
        waitFile,
        waitStill,
        wheel,
        text,
        compose,
        key,
        screenshot,
        memoryWarning,
        memory,
        quit
    };
    Kind kind = Kind::pause;
    CGPoint point;
    double dx = 0, dy = 0;
    double seconds = 0;    // a pause's length, or how long a wait step waits at most
    std::uint32_t rgb = 0; // the colour waited for, 0xRRGGBB
    // Typed or composed text, the screenshot's file, the memory figures' label, the text a log line is waited for
    // with, or the file waited for.
    std::string text;
    HostKey key = HostKey::enter;
    int line = 0; // the script line it came from
};

struct HostScriptError {
    int line = 0;
    std::string message;
};

namespace HostScript {

// Gaps between a gesture's phases, in seconds.
constexpr double kTapHold = 0.05;
constexpr double kAfterGesture = 0.1;
constexpr int kDragSteps = 10;
// How far each channel of a pixel may be from the colour a waitcolor step waits for.
constexpr int kColourTolerance = 12;

Result<std::vector<HostAction>, HostScriptError> parse(const std::string& text);

} // namespace HostScript
