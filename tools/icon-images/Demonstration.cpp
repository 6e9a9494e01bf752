// The face check's demonstration frames: a face outline doing one facial action, drawn with Cairo.
#include "icon-images/IconTable.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>

namespace icons {

namespace {

constexpr double kWidth = 87, kHeight = 113; // points, the demonstration's image view
constexpr std::array<const char*, 7> kActions = {"eye", "mouth", "headRight", "headLeft", "headUp", "headDown", "yaw"};

// Where the face is in one frame: how far the features have moved and how open the eyes and the mouth are.
struct FacePose {
    double turn = 0;  // -1 (picture's left) .. 1 (picture's right)
    double nod = 0;   // -1 (up) .. 1 (down)
    double eyes = 1;  // 0 closed .. 1 open
    double mouth = 0; // 0 closed .. 1 wide open
};

FacePose poseAt(const std::string& action, double phase) {
    const double swing = std::sin(std::numbers::pi * phase); // 0 -> 1 -> 0 over the frames
    FacePose pose;
    if (action == "eye")
        pose.eyes = 1 - swing;
    else if (action == "mouth")
        pose.mouth = swing;
    else if (action == "headRight")
        pose.turn = swing;
    else if (action == "headLeft")
        pose.turn = -swing;
    else if (action == "headUp")
        pose.nod = -swing;
    else if (action == "headDown")
        pose.nod = swing;
    else if (action == "yaw")
        pose.turn = std::sin(2 * std::numbers::pi * phase);
    return pose;
}

void drawFace(cairo_t* cr, const FacePose& pose) {
    const double cx = kWidth / 2, cy = kHeight * 0.42;
    const double rx = kWidth * 0.34, ry = kHeight * 0.3;
    const double fx = cx + pose.turn * rx * 0.38, fy = cy + pose.nod * ry * 0.3; // the features' centre
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shoulders, then the head over them.
    cairo_new_path(cr);
    cairo_move_to(cr, kWidth * 0.06, kHeight * 0.98);
    cairo_curve_to(cr, kWidth * 0.1, kHeight * 0.8, kWidth * 0.9, kHeight * 0.8, kWidth * 0.94, kHeight * 0.98);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 186.0 / 255, 242.0 / 255);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + pose.turn * rx * 0.08, cy + pose.nod * ry * 0.06);
    cairo_scale(cr, rx * (1 - 0.06 * std::abs(pose.turn)), ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 186.0 / 255, 242.0 / 255);
    cairo_stroke(cr);
    // Eyes: ellipses that flatten into a line as they close.
    cairo_set_source_rgb(cr, 0.08, 0.09, 0.1);
    for (double side : {-1.0, 1.0}) {
        const double ex = fx + side * rx * 0.4, ey = fy - ry * 0.18;
        const double open = std::max(0.0, pose.eyes);
        if (open < 0.15) {
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, ex - rx * 0.16, ey);
            cairo_line_to(cr, ex + rx * 0.16, ey);
            cairo_stroke(cr);
            continue;
        }
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, rx * 0.16, ry * 0.09 * open);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Nose.
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, fx, fy - ry * 0.02);
    cairo_line_to(cr, fx - rx * 0.08, fy + ry * 0.2);
    cairo_line_to(cr, fx + rx * 0.04, fy + ry * 0.22);
    cairo_stroke(cr);
    // Mouth: a closed line that opens into an oval.
    const double mx = fx, my = fy + ry * 0.48, mw = rx * 0.34;
    if (pose.mouth < 0.1) {
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, mx - mw, my);
        cairo_curve_to(cr, mx - mw / 2, my + ry * 0.06, mx + mw / 2, my + ry * 0.06, mx + mw, my);
        cairo_stroke(cr);
    } else {
        cairo_save(cr);
        cairo_translate(cr, mx, my + ry * 0.08 * pose.mouth);
        cairo_scale(cr, mw * (1 - 0.25 * pose.mouth), ry * 0.22 * pose.mouth);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
        cairo_fill(cr);
    }
}

cairo_status_t appendPNGBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool isDemonstratedAction(const std::string& action) {
    for (const char* known : kActions)
        if (action == known)
            return true;
    return false;
}

std::vector<std::uint8_t> renderDemonstrationPNG(const IconRow& row, int scale, int frame) {
    if (!isDemonstratedAction(row.demonstration) || row.frames < 2 || frame < 0 || frame >= row.frames)
        return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(kWidth * scale)),
                                                          int(std::lround(kHeight * scale)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    drawFace(cr, poseAt(row.demonstration, double(frame) / (row.frames - 1)));
    std::vector<std::uint8_t> bytes;
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, appendPNGBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return bytes;
}

} // namespace icons
