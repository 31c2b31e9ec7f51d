#include "sample_generators.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace dof {

void sample_generator::reset() { index = 0; }

namespace {

// The next of a built list of points; false (and a zero offset) past its end.
bool next_listed_sample(const std::vector<float2> &points, uint32_t &index, float2 &offset,
                        uint32_t &sample_index) {
    sample_index = index;
    if (index < points.size()) {
        offset = points[index++];
        return true;
    }
    offset = {};
    return false;
}

} // namespace

//-----------------------------------------------------------------------------
// disk_sot_generator
//-----------------------------------------------------------------------------

bool disk_sot_generator::next_sample(float2 &offset, uint32_t &sample_index) {
    return next_listed_sample(points, index, offset, sample_index);
}

void disk_sot_generator::build() {
    points.clear();
    set_->append_prefix(size_t(std::max(sample_count_setting, 0)), points);
    pending_iterations = iterations;
}

bool disk_sot_generator::update_optimisation(bool control_active) {
    if (control_active) {
        // While the count is being dragged, show the raw prefix at once and
        // leave the optimiser alone.
        build();
        pending_iterations = 0;
        control_was_active_ = true;
        return false;
    }
    if (control_was_active_) pending_iterations = iterations;
    control_was_active_ = false;
    if (pending_iterations == 0) return false;

    const bool delivered = optimizer_ ? optimizer_->poll(points, pending_iterations)
                                      : sliced_optimal_transport_mt(points, pending_iterations);
    if (delivered) pending_iterations = 0;
    return !delivered;
}

//-----------------------------------------------------------------------------
// qmc_generator
//-----------------------------------------------------------------------------

bool qmc_generator::next_sample(float2 &offset, uint32_t &sample_index) {
    // The sequence repeats after 131071 (not 131072) samples. A shorter set
    // wraps at its own end so nothing past the loaded points is read.
    const size_t period = std::min<size_t>(0x1FFFF, set_->size());
    if (period == 0) {
        sample_index = index;
        offset = {};
        return false;
    }
    sample_index = uint32_t(index % period);
    ++index;
    offset = set_->point(sample_index);
    return true;
}

//-----------------------------------------------------------------------------
// parametric_generator
//-----------------------------------------------------------------------------

bool parametric_generator::next_sample(float2 &offset, uint32_t &sample_index) {
    return next_listed_sample(points, index, offset, sample_index);
}

void parametric_generator::build() {
    // The window's drag controls accept typed values outside their ranges;
    // a huge ring count would ask for billions of points and a roundness
    // above 100 has no arc, so the settings are held to those ranges.
    rings = std::clamp(rings, 2, 32);
    blades = std::clamp(blades, 3, 9);
    roundness = std::isnan(roundness) ? 0.0f : std::clamp(roundness, 0.0f, 100.0f);
    rotation = std::isnan(rotation) ? 0.0f : std::clamp(rotation, 0.0f, 100.0f);

    const int32_t per_edge = std::min(2, std::max(1, 6 - blades)); // samples per edge on ring 1
    const float alpha = 6.2831855f / float(blades);
    // The edge is an arc of radius l through two adjacent vertices of the
    // polygon inscribed in the unit circle: l = 1 is the circle itself,
    // l = 20 an almost straight edge.
    const float l = 1.0f / (1.0f - 0.95f * (1.0f - 0.01f * roundness));
    const float theta = 2.0f * std::asin(2.0f * std::sin(alpha / 2.0f) / (2.0f * l));
    const float d = std::cos(alpha / 2.0f) - l * std::cos(theta / 2.0f);
    const float phi = alpha * 0.01f * rotation * 0.5f;

    float frame_cos = std::cos(phi), frame_sin = std::sin(phi);
    const float step_cos = std::cos(alpha), step_sin = std::sin(alpha);

    points.clear();
    points.reserve(1 + size_t(blades) * size_t(per_edge) * size_t(rings) * size_t(rings + 1) / 2);
    points.push_back({0.0f, 0.0f});
    for (int32_t ring = 1; ring <= rings; ++ring) {
        const float u = float(ring) / float(rings);
        const int32_t n = ring * per_edge;
        for (int32_t edge = 0; edge < blades; ++edge) {
            for (int32_t j = 0; j < n; ++j) {
                const float t = (float(j) / float(n) - 0.5f) * theta;
                const float x = d + l * std::cos(t), y = l * std::sin(t);
                points.push_back({u * (frame_cos * x - frame_sin * y), u * (frame_sin * x + frame_cos * y)});
            }
            // Next edge: the frame turns clockwise by one edge angle and
            // carries on into the next ring.
            const float c = frame_cos * step_cos + frame_sin * step_sin;
            const float s = frame_sin * step_cos - frame_cos * step_sin;
            frame_cos = c;
            frame_sin = s;
        }
    }

    if (shuffle) {
        // A fresh order at every build.
        std::mt19937 engine{std::random_device{}()};
        for (size_t i = 1; i < points.size(); ++i) {
            const size_t j = std::uniform_int_distribution<size_t>{0, i}(engine);
            if (j != i) std::swap(points[i], points[j]);
        }
    }
}

//-----------------------------------------------------------------------------
// qmc_linear
//-----------------------------------------------------------------------------

bool qmc_linear::next_sample(float2 &offset, uint32_t &sample_index) {
    sample_index = index;
    // 2^32 / golden ratio: the fractional golden-ratio sequence, in [-1, 1).
    const uint32_t hashed = index * 0x9E3779B9u;
    const float v = float(hashed) * 0x1p-32f * 2.0f - 1.0f;
    ++index;
    const float theta = angle / 180.0f * std::numbers::pi_v<float>;
    offset = {std::sin(theta) * v, std::cos(theta) * v};
    return true;
}

} // namespace dof
