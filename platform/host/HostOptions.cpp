// The host's command line.
#include "host/HostOptions.h"

#include <cmath>
#include <cstdlib>

Result<HostOptions, std::string> HostOptions::parse(int argc, const char* const* argv) {
    HostOptions options;
    // Starts at 1 to pass over the program's name. An option given twice keeps its last value, and
    // the first bad argument ends the parse with its message.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: "--script --headless" names a file "--headless".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--scale") {
            auto text = value();
            char* end = nullptr;
            const double scale = text ? std::strtod(text->c_str(), &end) : 0;
            // The test for a missing text must come first, since end is still null then. An empty
            // text converts to 0 and fails the range; "2x" fails because end stops at the 'x'.
            if (!text || *end != '\0' || !std::isfinite(scale) || scale < 0.5 || scale > 4)
                return failure(std::string("--scale takes a number from 0.5 to 4"));
            options.scale = scale;
        } else if (arg == "--screenshot" || arg == "--script") {
            auto file = value();
            if (!file || file->empty())
                return failure(arg + " takes a file name");
            (arg == "--screenshot" ? options.screenshot : options.script) = *file;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            return failure("unknown option " + arg);
        }
    }
    return options;
}

std::string HostOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--scale N] [--screenshot FILE] [--script FILE] [--headless]\n"
           "  --scale N          desktop pixels per point (default 1, 2 on a HiDPI screen)\n"
           "  --screenshot FILE  write the window's picture as PNG once start-up settles, then exit\n"
           "  --script FILE      play taps, drags, typed texts, waits and screenshots from FILE, then exit\n"
           "  --headless         draw without a window (the default for the two above without a display)\n";
}

bool HostOptions::displayAvailable() {
    // A variable that is set but empty counts as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}
