#include "progressive_point_set.hpp"

#include "parallel_for.hpp"
#include "point_set.hpp"
#include "portable_math.hpp"
#include "sot_iteration.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace point_set_tool {

using dof::float2;

namespace {

constexpr double pi = 3.141592653589793;

double radical_inverse(uint32_t i, uint32_t base) {
    double digit_weight = 1.0, result = 0.0;
    while (i != 0) {
        digit_weight /= double(base);
        result += digit_weight * double(i % base);
        i /= base;
    }
    return result;
}

// Shirley and Chiu's concentric map: area-preserving, so an even spread in
// the square stays even in the disk.
float2 concentric_square_to_disk(double u, double v) {
    const double a = 2.0 * u - 1.0, b = 2.0 * v - 1.0;
    if (a == 0.0 && b == 0.0) return {0.0f, 0.0f};
    double radius, angle;
    if (std::abs(a) > std::abs(b)) {
        radius = a;
        angle = pi / 4.0 * (b / a);
    } else {
        radius = b;
        angle = pi / 2.0 - pi / 4.0 * (a / b);
    }
    double s, c;
    portable_sincos(angle, s, c);
    return {float(radius * c), float(radius * s)};
}

// The optimiser's direction set with the portable sine and cosine.
std::array<float2, dof::sot_direction_count> portable_directions(uint32_t counter) {
    const uint32_t hashed = counter * 0x9E3779B9u;
    const double a0 = pi * (double(hashed) * 0x1p-32) / double(dof::sot_direction_count);
    double s, c;
    portable_sincos(a0, s, c);
    const float rotation_cos = std::bit_cast<float>(0x3F7FCD79u);
    const float rotation_sin = std::bit_cast<float>(0x3D20CEE7u);
    std::array<float2, dof::sot_direction_count> directions;
    directions[0] = {float(c), float(s)};
    for (size_t k = 0; k + 1 < directions.size(); ++k) {
        const float2 d = directions[k];
        directions[k + 1] = {rotation_cos * d.x - rotation_sin * d.y, rotation_sin * d.x + rotation_cos * d.y};
    }
    return directions;
}

// Iterations per level: small levels are cheap and the later ones build on
// them, so they get more.
int iterations_for_level(size_t level_size) {
    if (level_size <= 4096) return 256;
    if (level_size <= 32768) return 128;
    return 64;
}

// Moves along the mean of the 1-D moves 1.8 times: faster convergence than
// the plain step (which goes about half way) without overshooting.
constexpr float step_scale = 1.8f;

} // namespace

std::vector<float2> build_progressive_points(size_t count) {
    std::vector<float2> points;
    points.reserve(count);
    std::vector<float> target;
    dof::sot_workspace workspace;
    const size_t blocks = size_t(dof::parallel_block_count());
    uint32_t direction_counter = 0;

    for (size_t level = 1; points.size() < count; level *= 2) {
        const size_t fixed = points.size();
        const size_t size = std::min(level, count);
        for (size_t i = fixed; i < size; ++i)
            points.push_back(concentric_square_to_disk(radical_inverse(uint32_t(i), 2), radical_inverse(uint32_t(i), 3)));

        target.resize(size);
        for (size_t r = 0; r < size; ++r) target[r] = float(portable_disk_quantile((double(r) + 0.5) / double(size)));
        workspace.allocate(size, blocks);

        const dof::sot_arrays arrays = workspace.arrays(points, target);
        dof::sot_options options;
        options.first_movable = fixed;
        options.fused_projection = false;
        options.step_scale = step_scale;
        for (int iteration = 0; iteration < iterations_for_level(level); ++iteration) {
            const auto directions = portable_directions(direction_counter++);
            dof::sot_iteration(arrays, directions, options);
        }
    }
    return points;
}

std::vector<uint8_t> pack_points(const std::vector<float2> &points) {
    std::vector<uint8_t> bytes(points.size() * 3);
    for (size_t k = 0; k < points.size(); ++k) {
        uint32_t qx = dof::encode_coordinate(points[k].x), qy = dof::encode_coordinate(points[k].y);
        // A cell centre outside the disk moves one cell towards the centre
        // along its larger coordinate until it is inside.
        for (;;) {
            const double x = dof::decode_coordinate(qx), y = dof::decode_coordinate(qy);
            if (x * x + y * y <= 1.0) break;
            if (std::abs(x) >= std::abs(y))
                qx = x > 0.0 ? qx - 1 : qx + 1;
            else
                qy = y > 0.0 ? qy - 1 : qy + 1;
        }
        dof::encode_point(qx, qy, &bytes[k * 3]);
    }
    return bytes;
}

} // namespace point_set_tool
