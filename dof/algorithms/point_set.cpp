/*
 * Converts points between three packed bytes and disk positions; point_set keeps a copy of the
 * resource bytes, cut to whole points, and decodes a point only when it is read, by index or as a
 * prefix.
 */
#include "point_set.hpp"

#include "assertion.hpp"

#include <algorithm>
#include <cmath>

namespace dof {

// v = 0 gives -1 + 2^-12 and v = 4095 gives 1 - 2^-12.
float decode_coordinate(uint32_t v) {
    // Computed in single precision in this order so that every build of the
    // plug-in sees exactly the same positions.
    return ((float(v) + 0.5f) * 0x1p-12f) * 2.0f - 1.0f;
}

uint32_t encode_coordinate(float x) {
    // x = 0 gives 1 * 0.5 * 4096 = cell 2048; x = 1 gives 4096, which is clamped to 4095.
    const float cell = std::floor((x + 1.0f) * 0.5f * 4096.0f);
    if (!(cell > 0.0f)) return 0; // also catches NaN
    return cell >= 4095.0f ? 4095u : uint32_t(cell);
}

float2 decode_point(const uint8_t bytes[3]) {
    const uint32_t word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
    return {decode_coordinate(word & 0xFFFu), decode_coordinate(word >> 12)};
}

void encode_point(uint32_t qx, uint32_t qy, uint8_t bytes[3]) {
    ADDON_ASSERT(qx < 4096 && qy < 4096, "quantised coordinates have 12 bits");
    const uint32_t word = qx | qy << 12;
    bytes[0] = uint8_t(word);
    bytes[1] = uint8_t(word >> 8);
    bytes[2] = uint8_t(word >> 16);
}

void point_set::assign(std::span<const uint8_t> bytes) {
    // 10 bytes keep 3 points (9 bytes); input past point_set_capacity points keeps only the first
    // 131 072.
    const size_t whole = std::min(bytes.size() / 3, point_set_capacity) * 3;
    bytes_.assign(bytes.begin(), bytes.begin() + whole);
}

float2 point_set::point(size_t k) const {
    ADDON_ASSERT(k < size(), "point index within the loaded set");
    return decode_point(&bytes_[k * 3]);
}

void point_set::append_prefix(size_t count, std::vector<float2> &out) const {
    count = std::min(count, size());
    out.reserve(out.size() + count);
    for (size_t k = 0; k < count; ++k) out.push_back(point(k));
}

} // namespace dof
