#include "cubic_spline.hpp"

#include <algorithm>
#include <cmath>

#include "assertion.hpp"

namespace grading {
namespace {

// Interior nodes closer than this to a neighbour are removed by move_node.
constexpr float interior_node_margin = 0.01f;

// The smallest x distance the solver accepts between successive nodes. Equal
// x makes the system singular (two interpolation rows for one abscissa), and
// distances far below the storage resolution make it so ill-conditioned in
// single precision that the coefficients blow up. One storage step (1/255)
// keeps separated nodes distinct after packing.
constexpr float min_node_spacing = 1.0f / 255.0f;

// The largest system: 9 segments of 4 coefficients.
constexpr size_t max_unknowns = 4 * (cubic_spline::max_nodes - 1);

float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

} // namespace

uint32_t pack_node(float2 node) {
    const auto quantise = [](float v) {
        const double clamped = std::clamp(double(v), 0.0, 1.0);
        return uint32_t(std::floor(clamped * 255.0 + 0.499));
    };
    return (quantise(node.x) << 8) | quantise(node.y);
}

float2 unpack_node(uint32_t packed) {
    // A stored value wider than 16 bits is not a packed node; its x would
    // land outside [0, 1] where no editor can reach it, so cap it at 1.
    const uint32_t x_level = std::min(packed >> 8, 255u);
    return {float(x_level) / 255.0f, float(packed & 0xFFu) / 255.0f};
}

cubic_spline::cubic_spline(float x0, float y0, float x1, float y1, bool periodic) : periodic(periodic) {
    nodes.push_back({x0, y0});
    nodes.push_back({x1, y1});
    default_nodes = nodes;
    rebuild_coefficients();
}

void cubic_spline::add_node(float x, float y) {
    nodes.push_back({x, y});
}

void cubic_spline::move_node(size_t idx, float x, float y) {
    ADDON_ASSERT(idx < nodes.size(), "moving a node that exists");
    ADDON_ASSERT(nodes.size() >= 2, "a curve has at least two nodes");
    x = clamp01(x);
    y = clamp01(y);

    const size_t last = nodes.size() - 1;
    if (periodic) {
        if (idx == 0)
            x = 0.0f;
        else if (idx == last)
            x = 1.0f;
    }

    if (idx > 0 && idx < last &&
        (x < nodes[idx - 1].x + interior_node_margin || x > nodes[idx + 1].x - interior_node_margin)) {
        remove_node(idx);
        return;
    }

    nodes[idx] = {x, y};
    if (periodic) {
        if (idx == 0)
            nodes[last] = {1.0f, y};
        else if (idx == last)
            nodes[0] = {0.0f, y};
    }
}

bool cubic_spline::remove_node(size_t idx) {
    ADDON_ASSERT(idx < nodes.size(), "removing a node that exists");
    if (nodes.size() <= 2)
        return false;
    nodes.erase(nodes.begin() + std::ptrdiff_t(idx));
    return true;
}

// Pushes sorted nodes apart until successive x differ by at least
// min_node_spacing: first to the right, then, if that ran past the upper end
// of the curve's range, back to the left from there. Ten nodes need 9/255 of
// room, so both passes together always succeed. y values stay untouched.
bool cubic_spline::separate_coincident_nodes() {
    const size_t n = nodes.size();
    bool moved = false;
    const float upper = std::max(1.0f, nodes[n - 1].x);

    for (size_t i = 1; i < n; ++i) {
        if (nodes[i].x < nodes[i - 1].x + min_node_spacing) {
            nodes[i].x = nodes[i - 1].x + min_node_spacing;
            moved = true;
        }
    }
    if (nodes[n - 1].x > upper) {
        nodes[n - 1].x = upper;
        for (size_t i = n - 1; i-- > 0;) {
            if (nodes[i].x > nodes[i + 1].x - min_node_spacing)
                nodes[i].x = nodes[i + 1].x - min_node_spacing;
        }
    }
    return moved;
}

bool cubic_spline::rebuild_coefficients() {
    const size_t num_nodes = nodes.size();
    ADDON_ASSERT(num_nodes >= 2 && num_nodes <= 10, "a curve has 2 to 10 nodes");

    std::sort(nodes.begin(), nodes.end(), [](const float2 &a, const float2 &b) { return a.x < b.x; });
    const bool separated = separate_coincident_nodes();

    const size_t n = num_nodes;
    const size_t m = 4 * (n - 1);

    // Row-major m × m system on the stack: the solve runs after every drag.
    float a[max_unknowns][max_unknowns];
    float r[max_unknowns];
    for (size_t row = 0; row < m; ++row) {
        std::fill(a[row], a[row] + m, 0.0f);
        r[row] = 0.0f;
    }

    const auto put = [&](size_t row, size_t segment, float c0, float c1, float c2, float c3) {
        const size_t column = (4 * segment) % m;
        a[row][column + 0] = c0;
        a[row][column + 1] = c1;
        a[row][column + 2] = c2;
        a[row][column + 3] = c3;
    };

    // Per segment i: interpolation at both ends, then first- and
    // second-derivative continuity into the next segment. The last segment
    // wraps to segment 0 at x_0; for an open curve its first-derivative row
    // becomes the natural end condition f'' = 0 at the last node, and the
    // wrapped second-derivative row then forces f'' = 0 at x_0 as well.
    // Writes go in this order and later ones overwrite earlier ones, which
    // matters for two nodes, where the next segment is segment 0 itself.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float xi = nodes[i].x, yi = nodes[i].y;
        const float xj = nodes[i + 1].x, yj = nodes[i + 1].y;
        const float xw = nodes[(i + 1) % (n - 1)].x;
        const size_t next = i + 1;

        put(4 * i, i, xi * xi * xi, xi * xi, xi, 1.0f);
        r[4 * i] = yi;
        put(4 * i + 1, i, xj * xj * xj, xj * xj, xj, 1.0f);
        r[4 * i + 1] = yj;

        if (i != n - 2 || periodic) {
            put(4 * i + 2, i, 3.0f * xj * xj, 2.0f * xj, 1.0f, 0.0f);
            put(4 * i + 2, next, -3.0f * xw * xw, -2.0f * xw, -1.0f, -0.0f);
        } else {
            put(4 * i + 2, i, 6.0f * xj, 2.0f, 0.0f, 0.0f);
        }
        r[4 * i + 2] = 0.0f;

        put(4 * i + 3, i, 6.0f * xj, 2.0f, 0.0f, 0.0f);
        put(4 * i + 3, next, -6.0f * xw, -2.0f, -0.0f, -0.0f);
        r[4 * i + 3] = 0.0f;
    }

    // Gaussian elimination with partial pivoting; the multipliers stay in the
    // lower triangle and move with their rows, so forward substitution below
    // replays them on the (equally permuted) right-hand side.
    for (size_t j = 0; j < m; ++j) {
        size_t pivot = j;
        for (size_t k = j + 1; k < m; ++k) {
            if (std::fabs(a[k][j]) > std::fabs(a[pivot][j]))
                pivot = k;
        }
        if (pivot != j) {
            std::swap_ranges(a[j], a[j] + m, a[pivot]);
            std::swap(r[j], r[pivot]);
        }
        const float inverse_pivot = 1.0f / a[j][j];
        for (size_t row = j + 1; row < m; ++row) {
            a[row][j] *= inverse_pivot;
            const float multiplier = a[row][j];
            for (size_t col = j + 1; col < m; ++col)
                a[row][col] -= multiplier * a[j][col];
        }
    }
    for (size_t row = 1; row < m; ++row) {
        for (size_t col = 0; col < row; ++col)
            r[row] -= a[row][col] * r[col];
    }
    coefficients.resize(m);
    for (size_t row = m; row-- > 0;) {
        float sum = r[row];
        for (size_t col = row + 1; col < m; ++col)
            sum -= a[row][col] * coefficients[col];
        coefficients[row] = sum / a[row][row];
    }
    return separated;
}

void cubic_spline::restore_default_nodes() {
    nodes = default_nodes;
    rebuild_coefficients();
}

float cubic_spline::evaluate(float x) const {
    float value, slope, curvature;
    evaluate_with_derivatives(x, value, slope, curvature);
    return clamp01(value);
}

void cubic_spline::evaluate_with_derivatives(float x, float &value, float &slope, float &curvature) const {
    const auto upper = std::lower_bound(nodes.begin(), nodes.end(), x,
                                        [](const float2 &node, float v) { return node.x < v; });
    if (upper == nodes.end() || upper == nodes.begin()) {
        value = upper == nodes.end() ? nodes.back().y : nodes.front().y;
        slope = 0.0f;
        curvature = 0.0f;
        return;
    }
    const size_t segment = size_t(upper - nodes.begin()) - 1;
    ADDON_ASSERT(4 * segment + 3 < coefficients.size(), "coefficients solved for every segment");
    const float *c = &coefficients[4 * segment];
    value = ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
    slope = (3.0f * c[0] * x + 2.0f * c[1]) * x + c[2];
    curvature = 6.0f * c[0] * x + 2.0f * c[1];
}

} // namespace grading
