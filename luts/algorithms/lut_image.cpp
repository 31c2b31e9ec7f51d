#include "lut_image.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>

#include <stb_image.h>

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

// The first bytes are read once when the file is opened: the header check and
// the decoder's own header read both come from them, so probing costs a single
// read of the file.
class file_source final : public byte_source {
public:
    explicit file_source(const std::filesystem::path &path) : file_(path, std::ios::binary) {
        if (!file_)
            return;
        file_.seekg(0, std::ios::end);
        const auto end = file_.tellg();
        file_.seekg(0);
        if (end < 0) {
            file_.setstate(std::ios::failbit);
            return;
        }
        size_ = uint64_t(end);
        file_.read(reinterpret_cast<char *>(prefix_.data()), std::streamsize(std::min<uint64_t>(size_, prefix_.size())));
        prefix_size_ = size_t(file_.gcount());
        stream_position_ = prefix_size_;
        if (file_.bad())
            return;
        file_.clear();
    }

    bool is_open() const { return !file_.fail(); }

private:
    size_t read_at(uint64_t offset, uint8_t *destination, size_t count) override {
        size_t got = 0;
        if (offset < prefix_size_) {
            got = std::min(count, size_t(prefix_size_ - offset));
            std::memcpy(destination, prefix_.data() + offset, got);
            if (got == count)
                return got;
            offset += got;
            destination += got;
            count -= got;
        }
        if (offset != stream_position_) {
            file_.clear();
            file_.seekg(std::streamoff(offset));
            stream_position_ = offset;
        }
        file_.read(reinterpret_cast<char *>(destination), std::streamsize(count));
        const size_t read = size_t(file_.gcount());
        stream_position_ += read;
        if (read < count)
            stream_position_ = UINT64_MAX;   // force a seek before the next read
        return got + read;
    }

    std::ifstream file_;
    std::array<uint8_t, 256> prefix_{};
    size_t prefix_size_ = 0;
    uint64_t stream_position_ = UINT64_MAX;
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
    return header_facts{read_u32_be(header + 16), read_u32_be(header + 20)};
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
    if (!facts)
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

} // namespace

void decoded_pixels_free::operator()(uint8_t *pixels) const { stbi_image_free(pixels); }

lut_image_probe probe_lut_image(const std::filesystem::path &path) {
    file_source source(path);
    if (!source.is_open()) {
        lut_image_probe result;
        result.failure = "cannot open the file";
        return result;
    }
    return probe(source);
}

lut_image_probe probe_lut_image(std::span<const uint8_t> bytes) {
    memory_source source(bytes);
    return probe(source);
}

decoded_lut_image decode_lut_image(const std::filesystem::path &path) {
    file_source source(path);
    if (!source.is_open()) {
        decoded_lut_image result;
        result.failure = "cannot open the file";
        return result;
    }
    return decode(source);
}

decoded_lut_image decode_lut_image(std::span<const uint8_t> bytes) {
    memory_source source(bytes);
    return decode(source);
}

} // namespace luts
