#include "lut_image.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include <stb_image.h>

#include "regular_file.hpp"

namespace luts {

//-----------------------------------------------------------------------------
// Byte sources: a file or a block of memory, read through the decoder's
// callback interface so that both go through the same checks.
//-----------------------------------------------------------------------------

namespace {

class byte_source {
public:
    virtual ~byte_source() = default;

    uint64_t size() const { return size_; }
    bool at_end() const { return position_ >= size_; }
    void rewind() { position_ = 0; }
    void skip(uint64_t count) { position_ = std::min(size_, position_ + count); }

    size_t read(uint8_t *destination, size_t count) {
        count = size_t(std::min<uint64_t>(count, size_ - std::min(position_, size_)));
        const size_t got = count ? read_at(position_, destination, count) : 0;
        position_ += got;
        return got;
    }

protected:
    virtual size_t read_at(uint64_t offset, uint8_t *destination, size_t count) = 0;
    uint64_t size_ = 0;

private:
    uint64_t position_ = 0;
};

class memory_source final : public byte_source {
public:
    explicit memory_source(std::span<const uint8_t> bytes) : bytes_(bytes) { size_ = bytes.size(); }

private:
    size_t read_at(uint64_t offset, uint8_t *destination, size_t count) override {
        std::memcpy(destination, bytes_.data() + offset, count);
        return count;
    }
    std::span<const uint8_t> bytes_;
};

// Reads go through a buffer, as the decoder asks for a few bytes at a time.
// Only a regular file is opened: a named pipe with a listed name would block
// the read for ever.
class file_source final : public byte_source {
public:
    explicit file_source(const std::filesystem::path &path) : open_result_(file_.open(path)) {
        size_ = file_.size();
    }

    platform::regular_file::open_result open_result() const { return open_result_; }

private:
    size_t read_at(uint64_t offset, uint8_t *destination, size_t count) override {
        size_t done = 0;
        while (done < count) {
            const uint64_t at = offset + done;
            if (at < buffer_offset_ || at >= buffer_offset_ + buffer_size_) {
                buffer_offset_ = at;
                buffer_size_ = file_.read_at(at, buffer_.data(), buffer_.size());
                if (buffer_size_ == 0)
                    break;
            }
            const size_t in_buffer = size_t(at - buffer_offset_);
            const size_t take = std::min(count - done, buffer_size_ - in_buffer);
            std::memcpy(destination + done, buffer_.data() + in_buffer, take);
            done += take;
        }
        return done;
    }

    platform::regular_file file_;
    platform::regular_file::open_result open_result_;
    std::array<uint8_t, 64 * 1024> buffer_{};
    uint64_t buffer_offset_ = 0;
    size_t buffer_size_ = 0;
};

// The decoder's callbacks over a byte_source.
int source_read(void *user, char *data, int size) {
    if (size <= 0)
        return 0;
    return int(static_cast<byte_source *>(user)->read(reinterpret_cast<uint8_t *>(data), size_t(size)));
}
void source_skip(void *user, int count) {
    if (count > 0)
        static_cast<byte_source *>(user)->skip(uint64_t(count));
}
int source_eof(void *user) { return static_cast<byte_source *>(user)->at_end() ? 1 : 0; }

constexpr stbi_io_callbacks source_callbacks = {source_read, source_skip, source_eof};

//-----------------------------------------------------------------------------
// Our own header check, run before the decoder reads anything.
//-----------------------------------------------------------------------------

struct header_facts {
    int64_t width = 0;
    int64_t height = 0;   // magnitude
    bool png = false;
    uint8_t png_bit_depth = 0;
    uint8_t png_colour_type = 0;
    bool png_interlaced = false;
};

uint32_t read_u32_be(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t read_u32_le(const uint8_t *p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t read_u16_le(const uint8_t *p) { return uint16_t(p[1] << 8 | p[0]); }

constexpr size_t header_bytes = 64;
constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// PNG: signature, then the IHDR chunk (length 13) with the size big-endian.
std::optional<header_facts> check_png_header(const uint8_t *header, size_t length, std::string &failure) {
    if (length < 8 + 8 + 8) {
        failure = "truncated PNG header";
        return std::nullopt;
    }
    if (read_u32_be(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        failure = "PNG without a leading IHDR chunk";
        return std::nullopt;
    }
    return header_facts{read_u32_be(header + 16), read_u32_be(header + 20), true, header[24], header[25], header[28] != 0};
}

// BMP: the file header, then an info header whose size tells its layout.
// Only uncompressed and bit-field layouts are decodable, so only those pass,
// and for those the file must hold every row the header claims.
std::optional<header_facts> check_bmp_header(const uint8_t *header, size_t length, uint64_t file_size,
                                             std::string &failure) {
    if (length < 26) {
        failure = "truncated BMP header";
        return std::nullopt;
    }
    const uint64_t data_offset = read_u32_le(header + 10);
    const uint32_t info_size = read_u32_le(header + 14);
    int64_t width = 0, height = 0;
    uint32_t bits_per_pixel = 0, compression = 0;
    if (info_size == 12) {
        width = read_u16_le(header + 18);
        height = read_u16_le(header + 20);
        bits_per_pixel = read_u16_le(header + 24);
    } else if (info_size == 40 || info_size == 56 || info_size == 108 || info_size == 124) {
        if (length < 34) {
            failure = "truncated BMP header";
            return std::nullopt;
        }
        width = int32_t(read_u32_le(header + 18));
        height = int32_t(read_u32_le(header + 22));
        if (height < 0)
            height = -height;   // top-down rows
        bits_per_pixel = read_u16_le(header + 28);
        compression = read_u32_le(header + 30);
    } else {
        failure = "unsupported BMP header";
        return std::nullopt;
    }
    const bool known_depth = bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8 ||
                             bits_per_pixel == 16 || bits_per_pixel == 24 || bits_per_pixel == 32;
    if (!known_depth || (compression != 0 && compression != 3)) {
        failure = "unsupported BMP pixel format";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > lut_image_max_side || height > lut_image_max_side)
        return header_facts{width, height};   // the size check reports it
    // Rows are padded to 4 bytes. Sizes are bounded above, so this cannot overflow.
    const uint64_t row_bytes = (uint64_t(width) * bits_per_pixel + 31) / 32 * 4;
    if (file_size < data_offset + row_bytes * uint64_t(height)) {
        failure = "BMP shorter than the pixel data its header claims";
        return std::nullopt;
    }
    return header_facts{width, height};
}

std::optional<header_facts> check_header(byte_source &source, std::string &failure) {
    std::array<uint8_t, header_bytes> header{};
    const size_t length = source.read(header.data(), header.size());
    source.rewind();

    std::optional<header_facts> facts;
    if (length >= 8 && std::memcmp(header.data(), png_signature, 8) == 0)
        facts = check_png_header(header.data(), length, failure);
    else if (length >= 2 && header[0] == 'B' && header[1] == 'M')
        facts = check_bmp_header(header.data(), length, source.size(), failure);
    else
        failure = "not a PNG or BMP image";
    if (!facts)
        return std::nullopt;

    if (facts->width <= 0 || facts->height <= 0) {
        failure = "image without pixels";
        return std::nullopt;
    }
    if (facts->width > lut_image_max_side || facts->height > lut_image_max_side) {
        failure = "image larger than 16384 pixels on a side";
        return std::nullopt;
    }
    if (facts->width * facts->height > lut_image_max_pixels) {
        failure = "image larger than 33554432 pixels";
        return std::nullopt;
    }
    return facts;
}

//-----------------------------------------------------------------------------
// PNG pixel data, checked against the header before the decoder sees it.
//
// The IDAT chunks hold one zlib stream of filtered rows whose length follows
// from the header. The decoder inflates into a buffer that it grows for as
// long as the stream goes on, so a small file whose stream inflates to
// gigabytes passes every header check. Here the stream is inflated into a
// buffer of exactly the promised size first, which stops at the first byte
// too many. A valid image is thus inflated twice, here and by the decoder.
//-----------------------------------------------------------------------------

// Bytes of filtered rows (one filter byte per row) an image of this header
// holds, over the seven passes when interlaced. Sizes are bounded by the
// header check, so nothing here overflows.
std::optional<uint64_t> png_filtered_size(const header_facts &facts) {
    int channels = 0;
    switch (facts.png_colour_type) {
    case 0: channels = 1; break;   // grey
    case 2: channels = 3; break;   // RGB
    case 3: channels = 1; break;   // palette index
    case 4: channels = 2; break;   // grey and alpha
    case 6: channels = 4; break;   // RGBA
    default: return std::nullopt;
    }
    const uint8_t depth = facts.png_bit_depth;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return std::nullopt;
    const uint64_t bits_per_pixel = uint64_t(channels) * depth;
    const auto rows_bytes = [&](uint64_t width, uint64_t height) {
        return width == 0 || height == 0 ? 0 : height * (1 + (width * bits_per_pixel + 7) / 8);
    };
    const uint64_t width = uint64_t(facts.width), height = uint64_t(facts.height);
    if (!facts.png_interlaced)
        return rows_bytes(width, height);
    struct pass { uint64_t x0, y0, dx, dy; };
    constexpr pass adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const pass &p : adam7) {
        const uint64_t pass_width = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const uint64_t pass_height = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        total += rows_bytes(pass_width, pass_height);
    }
    return total;
}

// True when the concatenated IDAT data inflates to no more than the header
// promises. The compressed data itself is bounded too: deflate stores data it
// cannot compress at about its own size, so twice the promised size is more
// than any encoder of this image writes, and more is not read into memory.
bool png_data_fits_header(byte_source &source, const header_facts &facts, std::string &failure) {
    const std::optional<uint64_t> expected = png_filtered_size(facts);
    if (!expected) {
        failure = "unsupported PNG pixel format";
        return false;
    }
    const uint64_t compressed_limit = *expected * 2 + 4096;
    std::vector<uint8_t> compressed;
    source.skip(8);   // the signature
    for (;;) {
        uint8_t chunk[8];
        if (source.read(chunk, sizeof chunk) != sizeof chunk)
            break;   // truncated: the inflate below reports it
        const uint32_t length = read_u32_be(chunk);
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(chunk + 4, "IDAT", 4) != 0) {
            source.skip(uint64_t(length) + 4);   // data and CRC
            continue;
        }
        if (compressed.size() + uint64_t(length) > compressed_limit) {
            failure = "PNG pixel data larger than its header's size";
            return false;
        }
        const size_t start = compressed.size();
        compressed.resize(start + length);
        const size_t got = source.read(compressed.data() + start, length);
        compressed.resize(start + got);
        if (got < length)
            break;
        source.skip(4);   // CRC
    }
    source.rewind();

    std::vector<char> inflated(static_cast<size_t>(*expected));
    const int produced = stbi_zlib_decode_buffer(inflated.data(), int(inflated.size()),
                                                 reinterpret_cast<const char *>(compressed.data()), int(compressed.size()));
    if (produced >= 0)
        return true;
    const char *reason = stbi_failure_reason();
    if (reason != nullptr && std::strcmp(reason, "output buffer limit") == 0)
        failure = "PNG pixel data larger than its header's size";
    else
        failure = std::string("decoder: ") + (reason ? reason : "unknown error");
    return false;
}

std::string decoder_failure() {
    const char *reason = stbi_failure_reason();
    return std::string("decoder: ") + (reason ? reason : "unknown error");
}

lut_image_probe probe(byte_source &source) {
    lut_image_probe result;
    const auto facts = check_header(source, result.failure);
    if (!facts)
        return result;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_callbacks(&source_callbacks, &source, &width, &height, &channels)) {
        result.failure = decoder_failure();
        return result;
    }
    if (channels < 1 || channels > 4) {
        result.failure = "unsupported channel count";
        return result;
    }
    result.readable = true;
    result.width = int32_t(facts->width);
    result.height = int32_t(facts->height);
    result.channels = channels;
    return result;
}

decoded_lut_image decode(byte_source &source) {
    decoded_lut_image result;
    const auto facts = check_header(source, result.failure);
    if (!facts || (facts->png && !png_data_fits_header(source, *facts, result.failure)))
        return result;
    int width = 0, height = 0, channels = 0;
    decoded_pixels pixels(stbi_load_from_callbacks(&source_callbacks, &source, &width, &height, &channels, 4));
    if (!pixels) {
        result.failure = decoder_failure();
        return result;
    }
    if (width != facts->width || height != facts->height) {
        result.failure = "decoded size differs from the header";
        return result;
    }
    result.width = width;
    result.height = height;
    result.rgba = std::move(pixels);
    return result;
}

bool opened(const file_source &source, std::string &failure) {
    switch (source.open_result()) {
    case platform::regular_file::open_result::opened: return true;
    case platform::regular_file::open_result::cannot_open: failure = "cannot open the file"; return false;
    case platform::regular_file::open_result::not_regular_file: failure = "not a regular file"; return false;
    }
    return false;
}

} // namespace

void decoded_pixels_free::operator()(uint8_t *pixels) const { stbi_image_free(pixels); }

lut_image_probe probe_lut_image(const std::filesystem::path &path) {
    file_source source(path);
    lut_image_probe result;
    if (!opened(source, result.failure))
        return result;
    return probe(source);
}

lut_image_probe probe_lut_image(std::span<const uint8_t> bytes) {
    memory_source source(bytes);
    return probe(source);
}

decoded_lut_image decode_lut_image(const std::filesystem::path &path) {
    file_source source(path);
    decoded_lut_image result;
    if (!opened(source, result.failure))
        return result;
    return decode(source);
}

decoded_lut_image decode_lut_image(std::span<const uint8_t> bytes) {
    memory_source source(bytes);
    return decode(source);
}

} // namespace luts
