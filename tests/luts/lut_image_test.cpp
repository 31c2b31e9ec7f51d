/*
 * Tests probe_lut_image and decode_lut_image on PNG and BMP data, both in memory and from files.
 * Some fixtures come from the sample_luts encoders and others are built by hand: bmp_with_header
 * writes a raw BMP header, png_claiming rewrites an encoded PNG's size, and png_bomb assembles a
 * whole PNG around a hand-written deflate stream. Hostile inputs must be refused with a failure
 * message that does not start with "decoder". Decoding a bomb must stop within the header's size
 * and stay within a memory budget.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lut_image.hpp"
#include "test_os.hpp"
#include "sample_luts.hpp"
#include "temp_folder.hpp"

using namespace luts;

namespace {

// An 8 x 4 picture whose every pixel differs.
sample_luts::image small_picture(int32_t channels) {
    // The bytes are i * 7 + 3 for i below 128 at most. Since 7 is odd, every byte, and so every
    // pixel, differs.
    sample_luts::image picture{8, 4, channels, {}};
    for (int32_t i = 0; i < 8 * 4 * channels; ++i)
        picture.pixels.push_back(uint8_t(i * 7 + 3));
    return picture;
}

// Written little-endian, as BMP stores its fields. Only the low 16 bits of value are written.
void put_u16(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}
void put_u32(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// A BMP with a 40-byte info header claiming width x height at `bits` per
// pixel, followed by `pixel_bytes` bytes of pixel data (whatever it claims).
std::vector<uint8_t> bmp_with_header(int32_t width, int32_t height, uint32_t bits, size_t pixel_bytes) {
    // The pixel bytes are filled with 0x40, and the header fields are then written over the first
    // 54 bytes.
    std::vector<uint8_t> bytes(54 + pixel_bytes, 0x40);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The header fields are: file size, reserved, pixel offset 54 (a 14-byte file header plus the
    // 40-byte info header), info size 40, width, height, one plane, bits per pixel, no compression
    // and an image size of 0. Bytes 38 to 53 are zeroed.
    put_u32(bytes, 2, uint32_t(bytes.size()));
    put_u32(bytes, 6, 0);
    put_u32(bytes, 10, 54);
    put_u32(bytes, 14, 40);
    put_u32(bytes, 18, uint32_t(width));
    // The height is written as its two's-complement bits, so a negative height marks a top-down
    // BMP.
    put_u32(bytes, 22, uint32_t(height));
    put_u16(bytes, 26, 1);
    put_u16(bytes, 28, bits);
    put_u32(bytes, 30, 0);
    put_u32(bytes, 34, 0);
    for (size_t at = 38; at < 54; ++at)
        bytes[at] = 0;
    return bytes;
}

// Rows are padded to a multiple of 4 bytes. Width 2 at 24 bits gives (48 + 31) / 32 * 4 = 8 bytes,
// and width 8 gives 24.
size_t bmp_row_bytes(int32_t width, uint32_t bits) { return (size_t(width) * bits + 31) / 32 * 4; }

// The encoder's PNG of a small picture with its IHDR size replaced.
std::vector<uint8_t> png_claiming(uint32_t width, uint32_t height) {
    // After the 8-byte signature, the 4-byte length and the 4-byte type, the IHDR width starts at
    // byte 16 and the height at byte 20, both big-endian. The chunk CRC is left as the encoder
    // wrote it.
    std::vector<uint8_t> bytes = sample_luts::encode_png(small_picture(4));
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = uint8_t(width >> (24 - 8 * i));
        bytes[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    return bytes;
}

// rfind(x, 0) == 0 is a prefix test. Any non-empty failure that does not start with "decoder"
// counts as refused before decoding.
bool refused_before_decoding(const std::string &failure) { return !failure.empty() && failure.rfind("decoder", 0) != 0; }

//-----------------------------------------------------------------------------
// A decompression bomb: a PNG whose header promises a few pixels and whose
// pixel data inflates to `inflated_bytes` zero bytes.
//-----------------------------------------------------------------------------

uint32_t crc32_of(const uint8_t *bytes, size_t length) {
    // The bitwise reflected CRC-32 that PNG chunks carry. 0u - (crc & 1u) is all ones when the low
    // bit is set, which selects the polynomial without a branch.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void append_u32_be(std::vector<uint8_t> &bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

void append_chunk(std::vector<uint8_t> &png, const char type[4], const std::vector<uint8_t> &data) {
    append_u32_be(png, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    append_u32_be(png, crc32_of(png.data() + start, png.size() - start));
}

// Deflate bits go out least significant first; Huffman codes most significant first.
struct bit_writer {
    std::vector<uint8_t> bytes;
    uint32_t pending = 0;
    int count = 0;
    // bits writes value's lowest bit first, for header fields; code writes its top bit first, as
    // Huffman codes are packed.
    void bits(uint32_t value, int length) {
        for (int i = 0; i < length; ++i)
            push((value >> i) & 1u);
    }
    void code(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i)
            push((value >> i) & 1u);
    }
    void push(uint32_t bit) {
        // Bits fill each byte from its lowest bit. A full byte is appended and the buffer is
        // reset.
        pending |= bit << count;
        if (++count == 8) {
            bytes.push_back(uint8_t(pending));
            pending = 0;
            count = 0;
        }
    }
    void flush() {
        // A partial last byte is padded with zero bits.
        if (count > 0)
            bytes.push_back(uint8_t(pending));
        pending = 0;
        count = 0;
    }
};

// One fixed-Huffman block: a literal zero, copies of 258 bytes at distance 1
// (13 bits each, so the file is about 160 times smaller than what it inflates
// to), and literal zeros for the rest.
std::vector<uint8_t> zeros_zlib_stream(uint64_t inflated_bytes) {
    bit_writer out;
    // The zlib header 0x78 0x01 means deflate with a 32 KiB window; read as one 16-bit number, it
    // is a multiple of 31, as zlib requires.
    out.bytes = {0x78, 0x01};
    out.bits(1, 1);                // last block
    out.bits(1, 2);                // fixed Huffman codes
    out.code(0x30, 8);             // literal 0
    // done counts the inflated bytes. The first literal gives the copies a byte to repeat.
    uint64_t done = 1;
    // Copies are written while a whole 258 still fits, and single literals fill the rest. For 4 *
    // 65 = 260 bytes this gives one literal, one copy and one more literal.
    for (; done + 258 <= inflated_bytes; done += 258) {
        out.code(0xC5, 8);         // length 258 (symbol 285)
        out.code(0, 5);            // distance 1
    }
    for (; done < inflated_bytes; ++done)
        out.code(0x30, 8);
    out.code(0, 7);                // end of block
    out.flush();
    // For n zero bytes, Adler-32's sum A stays 1 and B grows by 1 per byte, so B = n mod 65521.
    append_u32_be(out.bytes, uint32_t(inflated_bytes % 65521) << 16 | 1u);   // Adler-32 of zeros
    return out.bytes;
}

std::vector<uint8_t> png_bomb(uint32_t width, uint32_t height, uint64_t inflated_bytes) {
    // The PNG signature is followed by IHDR, one IDAT that holds the whole stream, and an empty
    // IEND.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    append_u32_be(header, width);
    append_u32_be(header, height);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods of 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});   // 8-bit RGBA, not interlaced
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", zeros_zlib_stream(inflated_bytes));
    append_chunk(png, "IEND", {});
    return png;
}

} // namespace

TEST(lut_image, probe_reads_size_and_stored_channels) {
    struct case_ {
        const char *what;
        std::vector<uint8_t> bytes;
        int32_t channels;
    } cases[] = {
        {"grey PNG", sample_luts::encode_png(small_picture(1)), 1},
        {"grey-alpha PNG", sample_luts::encode_png(small_picture(2)), 2},
        {"RGB PNG", sample_luts::encode_png(small_picture(3)), 3},
        {"RGBA PNG", sample_luts::encode_png(small_picture(4)), 4},
        {"24-bit BMP", sample_luts::encode_bmp(small_picture(3)), 3},
        {"32-bit BMP", sample_luts::encode_bmp(small_picture(4)), 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The channel count is the one stored in the file, not the four that a decode yields.
        const lut_image_probe probe = probe_lut_image(c.bytes);
        EXPECT_TRUE(probe.readable) << probe.failure;
        EXPECT_EQ(probe.width, 8);
        EXPECT_EQ(probe.height, 4);
        EXPECT_EQ(probe.channels, c.channels);
    }
}

TEST(lut_image, decode_expands_every_format_to_rgba) {
    const sample_luts::image grey = small_picture(1), rgb = small_picture(3);
    struct case_ {
        const char *what;
        std::vector<uint8_t> bytes;
        const sample_luts::image *source;
    } cases[] = {
        {"grey PNG", sample_luts::encode_png(grey), &grey},
        {"RGB PNG", sample_luts::encode_png(rgb), &rgb},
        {"24-bit BMP", sample_luts::encode_bmp(rgb), &rgb},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const decoded_lut_image image = decode_lut_image(c.bytes);
        ASSERT_TRUE(image.rgba) << image.failure;
        ASSERT_EQ(image.width, 8);
        ASSERT_EQ(image.height, 4);
        const int32_t n = c.source->channels;
        for (int32_t p = 0; p < 8 * 4; ++p) {
            const uint8_t *in = &c.source->pixels[size_t(p * n)];
            // Grey repeats its one value into red, green and blue. Alpha becomes 255, since none
            // of these sources has alpha.
            const uint8_t expected[4] = {in[0], in[n == 1 ? 0 : 1], in[n == 1 ? 0 : 2], 255};
            ASSERT_EQ(std::memcmp(&image.rgba[size_t(p) * 4], expected, 4), 0) << "pixel " << p;
        }
    }
}

TEST(lut_image, top_down_bmp_decodes_in_file_row_order) {
    // 2 x 2, 24-bit, negative height: the first stored row is the top row.
    std::vector<uint8_t> bytes = bmp_with_header(2, -2, 24, 2 * bmp_row_bytes(2, 24));
    // Each row of 6 bytes is padded to 8, so the second row starts at byte 62. The pixels are red
    // and green in the first stored row, then blue and white.
    const uint8_t rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};   // BGR
    std::memcpy(&bytes[54], rows[0], 6);
    std::memcpy(&bytes[54 + 8], rows[1], 6);
    const decoded_lut_image image = decode_lut_image(bytes);
    ASSERT_TRUE(image.rgba) << image.failure;
    EXPECT_EQ(image.height, 2);
    // Top row first: red, green, then blue, white, each with alpha 255.
    const uint8_t expected[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(image.rgba.get(), expected, 16), 0);
    // The probe also reports the height as positive.
    EXPECT_EQ(probe_lut_image(bytes).height, 2);
}

TEST(lut_image, hostile_headers_are_refused_before_decoding) {
    // 16384 pixels at 8 bits already make a multiple of 4, so each row is 16384 bytes.
    const size_t row_16384 = bmp_row_bytes(16384, 8);
    struct case_ {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PNG wider than 16384", png_claiming(16385, 1)},
        {"PNG taller than 16384", png_claiming(1, 16385)},
        {"PNG over 2^25 pixels", png_claiming(16384, 2049)},
        {"PNG of 2^32-1 pixels a side", png_claiming(0xFFFFFFFFu, 0xFFFFFFFFu)},
        {"PNG without pixels", png_claiming(0, 4)},
        {"BMP wider than 16384", bmp_with_header(16385, 1, 24, 0)},
        {"top-down BMP taller than 16384", bmp_with_header(1, -16385, 24, 0)},
        {"top-down BMP of the most negative height", bmp_with_header(1, INT32_MIN, 24, 0)},
        {"top-down BMP over 2^25 pixels", bmp_with_header(16384, -2049, 8, 0)},
        {"BMP with negative width", bmp_with_header(-4, 4, 24, 64)},
        // The header claims more rows than the file holds.
        {"BMP shorter than its pixel data", bmp_with_header(16384, 2048, 8, row_16384 * 2048 - 1)},
        {"small BMP one byte short", bmp_with_header(8, 4, 24, bmp_row_bytes(8, 24) * 4 - 1)},
        {"top-down BMP one byte short", bmp_with_header(8, -4, 24, bmp_row_bytes(8, 24) * 4 - 1)},
        {"BMP with an unknown depth", bmp_with_header(8, 4, 7, 256)},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"empty", {}},
    };
    // Both calls must refuse each case from the header alone. The cases are sides over 16384, more
    // than 2^25 pixels in total, a zero or negative extent, an INT32_MIN height, pixel data
    // shorter than the width, height and depth need, an unknown depth, a GIF, and no bytes at all.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const lut_image_probe probe = probe_lut_image(c.bytes);
        EXPECT_FALSE(probe.readable);
        EXPECT_TRUE(refused_before_decoding(probe.failure)) << probe.failure;
        const decoded_lut_image image = decode_lut_image(c.bytes);
        EXPECT_FALSE(image.rgba);
        EXPECT_TRUE(refused_before_decoding(image.failure)) << image.failure;
    }

    // The largest accepted shape passes the header check (16384 x 2048 at 8 bits).
    std::vector<uint8_t> largest = bmp_with_header(16384, -2048, 8, row_16384 * 2048 + 1024);
    put_u32(largest, 10, 54 + 1024);   // after a 256-colour palette
    EXPECT_TRUE(probe_lut_image(largest).readable) << probe_lut_image(largest).failure;
}

TEST(lut_image, pixel_data_inflating_past_the_header_size_is_refused_within_that_size) {
    // 16 x 4 RGBA holds 4 rows of 1 + 64 bytes; the stream inflates to 256 MiB.
    constexpr uint64_t bomb_bytes = uint64_t(256) << 20;
    // At 13 bits per 258 bytes, 256 MiB of output needs about 1.7 MB of stream, which is under the
    // 2 MiB the assertion allows.
    const std::vector<uint8_t> bomb = png_bomb(16, 4, bomb_bytes);
    ASSERT_LT(bomb.size(), size_t(2) << 20);
    temp_folder folder;
    ASSERT_TRUE(sample_luts::write_file(folder / "bomb.png", bomb));

    // The header promises only 16 by 4, so only decoding can catch the bomb.
    EXPECT_TRUE(probe_lut_image(bomb).readable);   // the header alone is fine
    const uint64_t peak_before = peak_memory_bytes();
    const decoded_lut_image from_memory = decode_lut_image(bomb);
    const decoded_lut_image from_file = decode_lut_image(folder / "bomb.png");
    // growth is how far the peak rose across both decodes, one from memory and one from the file.
    const uint64_t growth = peak_memory_bytes() - peak_before;
    for (const decoded_lut_image *image : {&from_memory, &from_file}) {
        EXPECT_FALSE(image->rgba);
        EXPECT_EQ(image->failure, "PNG pixel data larger than its header's size");
    }
    // Inflating all of it would need the whole 256 MiB at least.
    EXPECT_LT(growth, uint64_t(32) << 20) << "peak memory grew by " << (growth >> 20) << " MiB";

    // Data that inflates to exactly the header's size passes this check
    // (and decodes: filter bytes 0, pixels 0).
    const decoded_lut_image exact = decode_lut_image(png_bomb(16, 4, 4 * 65));
    ASSERT_TRUE(exact.rgba) << exact.failure;
    EXPECT_EQ(exact.width, 16);
}

TEST(lut_image, every_truncation_of_a_small_image_is_handled) {
    const std::vector<uint8_t> fixtures[] = {
        sample_luts::encode_png(small_picture(4)),
        sample_luts::encode_png(small_picture(1)),
        sample_luts::encode_bmp(small_picture(3)),
        sample_luts::encode_bmp(small_picture(4)),
    };
    for (const auto &full : fixtures) {
        ASSERT_FALSE(full.empty());
        ASSERT_TRUE(decode_lut_image(full).rgba);
        // A BMP starts with 'B'; the PNG signature starts with 0x89.
        const bool bmp = full[0] == 'B';
        for (size_t length = 0; length < full.size(); ++length) {
            SCOPED_TRACE(std::to_string(length) + " of " + std::to_string(full.size()) + (bmp ? " BMP" : " PNG"));
            // An exact-size copy so that AddressSanitizer sees any read past the end.
            const std::vector<uint8_t> prefix(full.begin(), full.begin() + std::ptrdiff_t(length));
            const lut_image_probe probe = probe_lut_image(prefix);
            const decoded_lut_image image = decode_lut_image(prefix);
            // No prefix of a BMP is enough for either call. A PNG prefix may still probe as
            // readable once its IHDR is whole, but it must then report the true size.
            if (bmp) {
                EXPECT_FALSE(probe.readable);
                EXPECT_FALSE(image.rgba);
            }
            if (probe.readable) {
                EXPECT_EQ(probe.width, 8);
                EXPECT_EQ(probe.height, 4);
            }
        }
    }
}

TEST(lut_image, reads_files_and_reports_missing_ones) {
    temp_folder folder;
    const sample_luts::image picture = small_picture(3);
    ASSERT_TRUE(sample_luts::write_file(folder / "a.png", sample_luts::encode_png(picture)));

    const lut_image_probe probe = probe_lut_image(folder / "a.png");
    EXPECT_TRUE(probe.readable) << probe.failure;
    EXPECT_EQ(probe.channels, 3);
    const decoded_lut_image image = decode_lut_image(folder / "a.png");
    ASSERT_TRUE(image.rgba) << image.failure;
    // Pixel 31 is the last of the 8 by 4 picture. Its red byte is at 4 * 31 in the RGBA output and
    // at 3 * 31 in the RGB source.
    EXPECT_EQ(image.rgba[4 * 31 + 0], picture.pixels[3 * 31 + 0]);

    // Larger files are read past the first block: every pixel must still match.
    const sample_luts::colour_transform rows[] = {sample_luts::warm, sample_luts::cold};
    // Two rows of 32 tiles of 32 by 32 at 3 channels give 1024 by 64 pixels, or 196608 bytes.
    const sample_luts::image atlas = sample_luts::make_atlas(32, rows, 3);
    ASSERT_TRUE(sample_luts::write_file(folder / "atlas.png", sample_luts::encode_png(atlas)));
    ASSERT_TRUE(sample_luts::write_file(folder / "atlas.bmp", sample_luts::encode_bmp(atlas)));
    for (const char *name : {"atlas.png", "atlas.bmp"}) {
        SCOPED_TRACE(name);
        const decoded_lut_image decoded = decode_lut_image(folder / name);
        ASSERT_TRUE(decoded.rgba) << decoded.failure;
        ASSERT_EQ(decoded.width, 1024);
        ASSERT_EQ(decoded.height, 64);
        for (size_t p = 0; p < size_t(1024 * 64); ++p)
            ASSERT_EQ(std::memcmp(&decoded.rgba[p * 4], &atlas.pixels[p * 3], 3), 0) << "pixel " << p;
    }

    // A missing file gives an unreadable probe and no pixels.
    EXPECT_FALSE(probe_lut_image(folder / "missing.png").readable);
    EXPECT_FALSE(decode_lut_image(folder / "missing.png").rgba);
}
