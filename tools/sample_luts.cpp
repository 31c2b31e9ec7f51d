/*
 * Builds the sample LUT library. Each transform maps one rgb colour to another, and make_atlas
 * samples transforms on a tile_size^3 grid into an image. encode_png and encode_bmp turn an image
 * into a byte block in memory by way of append_bytes. write_sample_library writes those blocks, a
 * CSV and a non-image file into a folder. A failed encoding leaves an empty block, and write_file
 * reports an empty block as a failure.
 */
#include "sample_luts.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

// Encoder functions are kept private to this file so that a program linking
// this library may carry its own copy of the encoder.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace sample_luts {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float luma(rgb c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }
rgb clamped(rgb c) { return {clamp01(c[0]), clamp01(c[1]), clamp01(c[2])}; }
// Blends v towards smoothstep 3v² - 2v³ by amount, leaving 0 and 1 in place; v = 0.25, amount 0.7:
// s = 0.15625, result 0.25 - 0.09375 * 0.7 ≈ 0.184.
float smooth_contrast(float v, float amount) {
    const float s = v * v * (3.0f - 2.0f * v);
    return v + (s - v) * amount;
}

uint8_t to_byte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// The stb write callback. context is the vector handed over by encode_png or encode_bmp, and each
// chunk the encoder emits is appended in order.
void append_bytes(void *context, void *data, int size) {
    auto *bytes = static_cast<std::vector<uint8_t> *>(context);
    const auto *begin = static_cast<const uint8_t *>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

rgb neutral(rgb c) { return c; }
rgb warm(rgb c) { return clamped({c[0] * 1.08f + 0.02f, c[1] * 1.01f, c[2] * 0.85f}); }
rgb cold(rgb c) { return clamped({c[0] * 0.86f, c[1] * 0.98f, c[2] * 1.10f + 0.02f}); }
rgb sepia(rgb c) {
    return clamped({0.393f * c[0] + 0.769f * c[1] + 0.189f * c[2], 0.349f * c[0] + 0.686f * c[1] + 0.168f * c[2],
                    0.272f * c[0] + 0.534f * c[1] + 0.131f * c[2]});
}
// Moves each channel 60% of the way to the luma, then 70% of the way to the S-curve, so colour
// drops and contrast rises.
rgb bleach_bypass(rgb c) {
    const float l = luma(c);
    rgb out;
    for (int i = 0; i < 3; ++i)
        out[i] = smooth_contrast(c[i] + (l - c[i]) * 0.6f, 0.7f);
    return clamped(out);
}
rgb vivid(rgb c) {
    const float l = luma(c);
    return clamped({l + (c[0] - l) * 1.5f, l + (c[1] - l) * 1.5f, l + (c[2] - l) * 1.5f});
}
rgb faded(rgb c) { return clamped({0.10f + 0.80f * c[0], 0.10f + 0.78f * c[1], 0.12f + 0.76f * c[2]}); }
// shift runs from -0.125 at black to +0.125 at white, so bright colours gain red and lose blue
// while dark ones do the opposite.
rgb teal_orange(rgb c) {
    const float shift = (luma(c) - 0.5f) * 0.25f;
    return clamped({c[0] + shift, c[1] + shift * 0.2f, c[2] - shift});
}
// Not clamped: inputs in 0..1 already give outputs in 0..1.
rgb invert(rgb c) { return {1.0f - c[0], 1.0f - c[1], 1.0f - c[2]}; }

image make_atlas(int32_t tile_size, std::span<const colour_transform> rows, int32_t channels) {
    image picture;
    picture.width = tile_size * tile_size;
    picture.height = tile_size * int32_t(rows.size());
    picture.channels = channels;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height) * size_t(channels));
    // Dividing by tile_size - 1 makes the last grid index land exactly on 1.0; for 32, step is
    // 1/31.
    const float step = 1.0f / float(tile_size - 1);
    uint8_t *out = picture.pixels.data();
    // Rows, then green, then x follow the image's row-major order, so out only ever moves forward.
    // For x = 37 with tile_size 32: red 5, blue 1.
    for (colour_transform transform : rows) {
        for (int32_t green = 0; green < tile_size; ++green) {
            for (int32_t x = 0; x < picture.width; ++x) {
                const int32_t red = x % tile_size, blue = x / tile_size;
                const rgb colour = transform({red * step, green * step, blue * step});
                // A single channel stores the luma of the transformed colour, and continue skips
                // the RGB and alpha writes.
                if (channels == 1) {
                    *out++ = to_byte(luma(colour));
                    continue;
                }
                for (int32_t i = 0; i < 3; ++i)
                    *out++ = to_byte(colour[i]);
                if (channels == 4)
                    *out++ = 255;
            }
        }
    }
    return picture;
}

std::vector<uint8_t> encode_png(const image &picture) {
    std::vector<uint8_t> bytes;
    // The row stride is width * channels because make_atlas packs rows without padding.
    if (!stbi_write_png_to_func(append_bytes, &bytes, picture.width, picture.height, picture.channels,
                                picture.pixels.data(), picture.width * picture.channels))
        bytes.clear();
    return bytes;
}

std::vector<uint8_t> encode_bmp(const image &picture) {
    std::vector<uint8_t> bytes;
    if (!stbi_write_bmp_to_func(append_bytes, &bytes, picture.width, picture.height, picture.channels,
                                picture.pixels.data()))
        bytes.clear();
    return bytes;
}

bool write_file(const std::filesystem::path &path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    // An empty block counts as a failure, so an encoding error surfaces here even though the file
    // is still created.
    return !bytes.empty() && !file.fail();
}

bool write_sample_library(const std::filesystem::path &folder, std::string &error) {
    std::error_code fs_error;
    // No error is set when the folder already exists.
    std::filesystem::create_directories(folder, fs_error);
    if (fs_error) {
        error = "cannot create " + folder.string() + ": " + fs_error.message();
        return false;
    }

    const colour_transform neutral_row[] = {neutral};
    const colour_transform vivid_row[] = {vivid};
    const colour_transform film_rows[] = {warm, cold, sepia, bleach_bypass};
    const colour_transform faded_row[] = {faded};
    const colour_transform teal_orange_row[] = {teal_orange};

    struct sample {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    // Fields per line: file name, row count, two numbers and the row names. The escaped \\0 puts
    // the two characters backslash and zero between Film.png's four names, in film_rows order.
    const std::string csv = "Neutral_32.png,1,32,32,Neutral\n"
                            "Film.png,4,32,32,Warm\\0Cold\\0Sepia\\0Bleach Bypass\n"
                            "Faded_RGB_32.png,1,32,32,Faded\n";
    const std::string not_an_image = "This file only carries an image name.\n";
    const sample samples[] = {
        {"Neutral_32.png", encode_png(make_atlas(32, neutral_row, 4))},
        {"Vivid_64.png", encode_png(make_atlas(64, vivid_row, 4))},
        {"Film.png", encode_png(make_atlas(32, film_rows, 4))},
        {"Mono_32.png", encode_png(make_atlas(32, neutral_row, 1))},
        {"Faded_RGB_32.png", encode_png(make_atlas(32, faded_row, 3))},
        {"Teal_Orange.bmp", encode_bmp(make_atlas(32, teal_orange_row, 3))},
        {"Unreadable.png", std::vector<uint8_t>(not_an_image.begin(), not_an_image.end())},
        {"LUTs.csv", std::vector<uint8_t>(csv.begin(), csv.end())},
    };
    // Stops at the first file that fails; files written before it stay on disk.
    for (const sample &file : samples) {
        if (!write_file(folder / file.name, file.bytes)) {
            error = std::string("cannot write ") + (folder / file.name).string();
            return false;
        }
    }
    return true;
}

} // namespace sample_luts
