// The built-in progressive point set: 131 072 points inside the unit disk,
// packed as 3 bytes per point (12 bits per coordinate). Every prefix of the
// set is spread evenly over the disk, so the first N points make a good
// aperture pattern for any N.
//
// Layout of point k: bytes 3k, 3k+1, 3k+2 form the little-endian 24-bit word
// w; bits 0-11 are the quantised x, bits 12-23 the quantised y.
#pragma once

#include "float2.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dof {

// Number of points the full resource holds, and its size in bytes.
inline constexpr size_t point_set_capacity = 131072;
inline constexpr size_t point_set_bytes = point_set_capacity * 3;

// Quantised coordinate v (0..4095) to its value in [-1 + 2^-12, 1 - 2^-12]:
// the centre of the v-th of 4096 equal cells of [-1, 1].
float decode_coordinate(uint32_t v);

// Coordinate in [-1, 1] to the index of the cell that contains it (clamped
// to 0..4095). decode_coordinate(encode_coordinate(x)) is the cell centre
// nearest to x.
uint32_t encode_coordinate(float x);

// Decodes the point stored in three bytes.
float2 decode_point(const uint8_t bytes[3]);

// Packs a point whose coordinates are already quantised.
void encode_point(uint32_t qx, uint32_t qy, uint8_t bytes[3]);

class point_set {
public:
    point_set() = default;

    // Takes a copy of the resource bytes. A trailing partial point (fewer
    // than 3 bytes) is ignored; a short or empty resource gives a shorter or
    // empty set. Bytes beyond the full set's size are ignored too.
    void assign(std::span<const uint8_t> bytes);

    size_t size() const { return bytes_.size() / 3; }
    bool empty() const { return bytes_.empty(); }

    // Point k; k < size().
    float2 point(size_t k) const;

    // Appends points [0, count) (clamped to size()) to out.
    void append_prefix(size_t count, std::vector<float2> &out) const;

private:
    std::vector<uint8_t> bytes_;
};

} // namespace dof
