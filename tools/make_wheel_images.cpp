// Draws the grading plug-in's two wheel pictures as PNG files:
//
//   make_wheel_images COLOUR_WHEEL.png HUE_WHEELS.png
//
// Both follow the wheels' polar convention on screen: hue 0 points straight
// up and grows counter-clockwise (0.25 left, 0.5 down); the distance from the
// centre is the amount. Outside the disc the pictures are transparent, with a
// one-pixel soft edge.
//
// Colour wheel, 512 x 512: hue and saturation at full value. The split-toning
// widget draws it over 0.82 of its radius and places saturation 1 at 0.7544
// of its radius, so saturation 1 lies at 0.7544 / 0.82 = 0.92 of the
// picture's half-size.
//
// Hue wheels, 512 x 256: two discs filling their halves. The hue-band widget
// puts a band's amount v (-1 … 1) at radius r = sqrt(0.5 v + 0.5), so
// v = 2 r^2 - 1. Left: hue against luma (black at the centre, the pure hue on
// the zero ring r = sqrt(0.5), white at the rim). Right: hue against
// saturation (grey at the centre, the pure hue at the rim).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr double pi = 3.14159265358979323846;

struct rgb {
    double r, g, b;
};

// Hue as a fraction of a turn (any real number), saturation and value 0 … 1.
rgb hsv_to_rgb(double hue, double saturation, double value) {
    hue -= std::floor(hue);
    const double h = hue * 6.0;
    const int sector = std::min(int(h), 5);
    const double f = h - sector;
    const double p = value * (1.0 - saturation), q = value * (1.0 - saturation * f),
                 t = value * (1.0 - saturation * (1.0 - f));
    switch (sector) {
    case 0:  return {value, t, p};
    case 1:  return {q, value, p};
    case 2:  return {p, value, t};
    case 3:  return {p, q, value};
    case 4:  return {t, p, value};
    default: return {value, p, q};
    }
}

// Lightness 0 … 1 over a fully saturated hue: black, the hue at 0.5, white.
rgb hue_at_lightness(double hue, double lightness) {
    const rgb pure = hsv_to_rgb(hue, 1.0, 1.0);
    if (lightness <= 0.5) {
        const double k = lightness * 2.0;
        return {pure.r * k, pure.g * k, pure.b * k};
    }
    const double k = (lightness - 0.5) * 2.0;
    return {pure.r + (1.0 - pure.r) * k, pure.g + (1.0 - pure.g) * k, pure.b + (1.0 - pure.b) * k};
}

uint8_t to_byte(double v) {
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Fills a size x size disc into the picture at column x0. shade gets the hue
// (fraction of a turn) and the radius (0 at the centre, 1 at the rim) and
// returns the colour; disc_radius is the rim's distance in half-sizes.
template <typename Shade>
void draw_disc(std::vector<uint8_t> &pixels, int picture_width, int x0, int size, double disc_radius, Shade shade) {
    const double half = size * 0.5;
    const double rim = disc_radius * half;   // in pixels
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Screen coordinates, y down, relative to the centre.
            const double dx = x + 0.5 - half, dy = y + 0.5 - half;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const double hue = std::atan2(-dx, -dy) / (2.0 * pi);
            const double radius = std::min(distance / rim, 1.0);
            const rgb colour = shade(hue, radius);
            const double coverage = std::clamp(rim - distance + 0.5, 0.0, 1.0);
            uint8_t *texel = &pixels[(size_t(y) * picture_width + x0 + x) * 4];
            texel[0] = to_byte(colour.r);
            texel[1] = to_byte(colour.g);
            texel[2] = to_byte(colour.b);
            texel[3] = to_byte(coverage);
        }
    }
}

bool write_png(const char *path, const std::vector<uint8_t> &pixels, int width, int height) {
    if (!stbi_write_png(path, width, height, 4, pixels.data(), width * 4)) {
        std::fprintf(stderr, "make_wheel_images: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_wheel_images COLOUR_WHEEL.png HUE_WHEELS.png\n");
        return 2;
    }

    constexpr int wheel_size = 512;
    std::vector<uint8_t> colour_wheel(size_t(wheel_size) * wheel_size * 4);
    draw_disc(colour_wheel, wheel_size, 0, wheel_size, 0.7544 / 0.82,
              [](double hue, double radius) { return hsv_to_rgb(hue, radius, 1.0); });

    constexpr int half_size = 256;
    std::vector<uint8_t> hue_wheels(size_t(2 * half_size) * half_size * 4);
    draw_disc(hue_wheels, 2 * half_size, 0, half_size, 1.0,
              [](double hue, double radius) { return hue_at_lightness(hue, radius * radius); });
    draw_disc(hue_wheels, 2 * half_size, half_size, half_size, 1.0, [](double hue, double radius) {
        const rgb pure = hsv_to_rgb(hue, 1.0, 1.0);
        const double s = radius * radius;
        return rgb{0.5 + (pure.r - 0.5) * s, 0.5 + (pure.g - 0.5) * s, 0.5 + (pure.b - 0.5) * s};
    });

    return write_png(argv[1], colour_wheel, wheel_size, wheel_size) &&
                   write_png(argv[2], hue_wheels, 2 * half_size, half_size)
               ? 0
               : 1;
}
