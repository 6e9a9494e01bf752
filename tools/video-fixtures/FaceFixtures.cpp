/*
 * Draws a grey head in a given pose with cairo and turns a timed list of poses into a movie. For
 * each frame the writer's callback converts the index to seconds, stepAt() finds the pose,
 * portraitLuma() draws it upright, and sensorPicture() transposes that into the camera's landscape
 * buffer. steps() supplies both the movie's length and the list stepAt() searches, so the two
 * agree. Poses change from one frame to the next with nothing in between.
 */
#include "video-fixtures/FaceFixtures.h"

#include "video-fixtures/VideoFixtures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Only adds the outline to the path; the caller fills, strokes or clips it. The matrix is restored
// before that, so a later stroke keeps an even width instead of being stretched with the ellipse.
// Neither radius may be 0, since cairo refuses a matrix that cannot be inverted and the context
// stays in error.
void ellipse(cairo_t* c, double x, double y, double rx, double ry) {
    cairo_save(c);
    cairo_translate(c, x, y);
    cairo_scale(c, rx, ry);
    cairo_new_sub_path(c);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c);
}

void grey(cairo_t* c, double v, double alpha = 1) {
    cairo_set_source_rgba(c, v, v, v, alpha);
}

void background(cairo_t* c, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.56, 0.56, 0.56);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.36, 0.36, 0.36);
    cairo_set_source(c, p);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
    cairo_pattern_destroy(p);
}

// One eye with its socket shadow and brow; `side` -1 is the picture's left eye.
void eye(cairo_t* c, double x, double y, int side, double open) {
    cairo_pattern_t* socket = cairo_pattern_create_radial(x, y, 2, x, y, 34);
    cairo_pattern_add_color_stop_rgba(socket, 0, 0.25, 0.25, 0.25, 0.5);
    cairo_pattern_add_color_stop_rgba(socket, 1, 0.25, 0.25, 0.25, 0);
    cairo_set_source(c, socket);
    ellipse(c, x, y, 34, 26);
    cairo_fill(c);
    cairo_pattern_destroy(socket);
    grey(c, 0.12);
    cairo_set_line_width(c, 7);
    // `side` mirrors the brow: its first point is 24 units towards the nose and its last 26 units
    // away from it, for either eye.
    cairo_move_to(c, x - side * 24, y - 20);
    cairo_curve_to(c, x - side * 8, y - 32, x + side * 10, y - 32, x + side * 26, y - 22);
    cairo_stroke(c);
    // The floor keeps a closed eye visible as a thin slit and the radius above 0. The blink's 0.05
    // gives 0.45, which is raised to 0.8.
    const double lid = std::max(9 * open, 0.8);
    grey(c, 0.94);
    ellipse(c, x, y, 17, lid);
    cairo_fill(c);
    if (open > 0.3) {
        cairo_save(c);
        // The eye's outline is the clip, so a half-closed lid cuts the iris: at 0.5 the lid is 4.5
        // high and the iris has a radius of 8. cairo_clip uses up the path, and the restore below
        // ends the clip before the rim is stroked.
        ellipse(c, x, y, 17, lid);
        cairo_clip(c);
        grey(c, 0.2);
        cairo_arc(c, x, y, 8, 0, 2 * M_PI);
        cairo_fill(c);
        grey(c, 0.02);
        cairo_arc(c, x, y, 3.5, 0, 2 * M_PI);
        cairo_fill(c);
        cairo_restore(c);
    }
    grey(c, 0.15);
    cairo_set_line_width(c, 2.5);
    ellipse(c, x, y, 17, lid);
    cairo_stroke(c);
}

// The head on a 480 x 640 design, centred at (240, 288), a little larger than half the picture's width.
void head(cairo_t* c, const FacePose& pose) {
    // Scaling about the head's centre keeps that point in place while the face grows to 286 of the
    // 480 units. The scale stays set on `c` when this returns.
    const double cx = 240, cy = 288, fw = 110, fh = 145;
    cairo_translate(c, cx, cy);
    cairo_scale(c, 1.3, 1.3);
    cairo_translate(c, -cx, -cy);
    // The turn is suggested by sliding the features over a fixed outline. A yaw of 0.6 moves the
    // eyes by 29.7 units, the mouth by 32.7 and the nose by 38.6, because nearer parts shift more;
    // the highlight on the skin moves by half as much as the eyes.
    const double dx = pose.yaw * fw * 0.45, dy = pose.pitch * fh * 0.25;
    grey(c, 0.45);
    cairo_rectangle(c, cx - 50, cy + 100, 100, 260);
    cairo_fill(c);
    grey(c, 0.1);
    ellipse(c, cx, cy - 30, fw * 1.08, fh * 0.95);
    cairo_fill(c);
    cairo_pattern_t* skin = cairo_pattern_create_radial(cx + dx * 0.5, cy - 10 + dy * 0.5, 10, cx, cy, fw * 1.1);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.83, 0.83, 0.83);
    cairo_pattern_add_color_stop_rgb(skin, 0.7, 0.70, 0.70, 0.70);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.45, 0.45, 0.45);
    cairo_set_source(c, skin);
    ellipse(c, cx, cy + 10, fw, fh);
    cairo_fill(c);
    cairo_pattern_destroy(skin);
    grey(c, 0.1);
    ellipse(c, cx, cy - fh * 0.85, fw * 0.95, fh * 0.32);
    cairo_fill(c);

    const double eyeY = cy - 20 + dy, eyeX = cx + dx;
    eye(c, eyeX - 42, eyeY, -1, pose.eyeOpen);
    eye(c, eyeX + 42, eyeY, 1, pose.eyeOpen);

    const double nx = cx + dx * 1.3, ny = cy + 28 + dy * 1.2;
    grey(c, 0.35, 0.6);
    cairo_set_line_width(c, 3);
    cairo_move_to(c, nx - 8, eyeY + 5);
    cairo_curve_to(c, nx - 10, ny - 20, nx - 16, ny - 5, nx - 14, ny + 2);
    cairo_stroke(c);
    grey(c, 0.22);
    ellipse(c, nx - 8, ny + 4, 5, 3);
    cairo_fill(c);
    ellipse(c, nx + 8, ny + 4, 5, 3);
    cairo_fill(c);
    grey(c, 0.92, 0.6);
    ellipse(c, nx, ny - 6, 5, 6);
    cairo_fill(c);

    const double mx = cx + dx * 1.1, my = cy + 72 + dy;
    grey(c, 0.45);
    ellipse(c, mx, my, 30, 8 + pose.mouthOpen * 18);
    cairo_fill(c);
    grey(c, 0.1);
    // Below this the opening would be a sliver, or of radius 0 for a closed mouth, so a line
    // between the lips is drawn instead.
    if (pose.mouthOpen > 0.1) {
        ellipse(c, mx, my, 24, pose.mouthOpen * 16);
        cairo_fill(c);
    } else {
        cairo_set_line_width(c, 3);
        cairo_move_to(c, mx - 28, my);
        cairo_curve_to(c, mx - 10, my + 3, mx + 10, my + 3, mx + 28, my);
        cairo_stroke(c);
    }
}

} // namespace

// An action changes a single field of the neutral pose, and a neutral step comes before and after
// it.
std::vector<FaceClipStep> FaceFixtures::steps() {
    const FacePose neutral;
    FacePose blink, mouth, right, left, up, down;
    blink.eyeOpen = 0.05;
    mouth.mouthOpen = 1;
    right.yaw = 0.6;
    left.yaw = -0.6;
    up.pitch = -0.6;
    down.pitch = 0.6;
    return {{"neutral", neutral, 1.0},  {"blink", blink, 0.27}, {"neutral", neutral, 0.8},  {"mouth", mouth, 0.67},
            {"neutral", neutral, 0.8},  {"right", right, 0.67}, {"neutral", neutral, 0.67}, {"left", left, 0.67},
            {"neutral", neutral, 0.67}, {"up", up, 0.67},       {"neutral", neutral, 0.67}, {"down", down, 0.67},
            {"neutral", neutral, 0.67}};
}

const FaceClipStep& FaceFixtures::stepAt(double seconds) {
    // The list is static because a reference into it is returned, which must outlive the call.
    static const std::vector<FaceClipStep> all = steps();
    double end = 0;
    for (const auto& step : all) {
        end += step.seconds;
        // A step's end belongs to the next step, and the small tolerance absorbs rounding in the
        // running sum. At 15 frames a second the blink, from 1.0 to 1.27 s, gets frames 15 to 19.
        if (seconds < end - 1e-9)
            return step;
    }
    return all.back();
}

std::vector<std::uint8_t> FaceFixtures::portraitLuma(const FacePose& pose, int width, int height) {
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(width) * height, 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* c = cairo_create(surface);
    // Painted before the transforms below, so that it covers the whole picture whatever its
    // proportions.
    background(c, width, height);
    // The design is 480 wide; a taller picture keeps the head where a 480 x 640 one has it, scaled by width.
    const double scale = width / 480.0;
    // The offset is in output pixels, so it is applied before the scale. For 720 x 1280 the scale
    // is 1.5 and the offset 160, which puts the head's centre at y = 592.
    cairo_translate(c, 0, (height - 640 * scale) / 2);
    cairo_scale(c, scale, scale);
    head(c, pose);
    cairo_destroy(c);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            luma[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(row[x] & 0xFF); // grey: any
    }
    cairo_surface_destroy(surface);
    return luma;
}

CVPixelBufferRef FaceFixtures::sensorPicture(const FacePose& pose) {
    auto buffer = CVPixelBuffer::create(1280, 720);
    if (!buffer)
        return nullptr;
    // The portrait, mirrored connection shows sensor pixel (x, y) at (y, x): the sensor picture is the portrait's
    // transpose.
    const auto portrait = portraitLuma(pose, 720, 1280);
    std::uint8_t* y = buffer->planeData(0);
    const int stride = buffer->bytesPerRow(0);
    // Sensor pixel (592, 360) takes portrait pixel (360, 592), the centre of the head.
    for (int row = 0; row < 720; ++row)
        for (int col = 0; col < 1280; ++col)
            y[row * stride + col] = portrait[static_cast<std::size_t>(col) * 720 + row];
    // The two chroma planes are half as wide and half as high as the luma plane, and 128 means no
    // colour.
    for (int plane = 1; plane < 3; ++plane)
        for (int row = 0; row < 360; ++row)
            std::memset(buffer->planeData(plane) + row * buffer->bytesPerRow(plane), 128, 640);
    return buffer;
}

Result<void, MediaError> FaceFixtures::writeFaceMovie(const std::string& folder) {
    double seconds = 0;
    for (const auto& step : steps())
        seconds += step.seconds;
    VideoClipSpec spec;
    spec.seconds = seconds;
    spec.frameRate = kFrameRate;
    spec.sound = false;
    // kFrameRate is a double, so the division keeps the fraction of a second.
    spec.frames = [](int index) { return sensorPicture(stepAt(index / kFrameRate).pose); };
    return VideoFixtures::writeClip(folder + "/" + kMovieName, spec);
}
