// HostOptions: the desktop host's command line.
//
//   --scale N          desktop pixels per point (default 1; 2 on a HiDPI screen), from 0.5 to 4
//   --screenshot FILE  writes the window's picture as PNG once start-up has settled, then closes the app
//   --script FILE      plays the steps of FILE (see HostScript.h), then closes the app
//   --headless         draws without a window (also chosen by itself for --screenshot and --script when there
//                      is no display)
//   --help             prints the usage
// Plain values.
#pragma once

#include "foundation/Result.h"

#include <optional>
#include <string>

struct HostOptions {
    double scale = 1;
    std::optional<std::string> screenshot;
    std::optional<std::string> script;
    bool headless = false;
    bool help = false;

    static Result<HostOptions, std::string> parse(int argc, const char* const* argv);
    static std::string usage(const std::string& program);
    // Whether the environment names a display SDL can open (X11 or Wayland).
    static bool displayAvailable();
};
