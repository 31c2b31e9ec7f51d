/*
 * Mirrors one tone curve into the effect as a node count plus one packed coordinate uniform per
 * node, named after the curve. Edits change the wrapped spline and mark the mirror dirty;
 * read_from_runtime replaces the nodes only when the whole stored curve reads back, and
 * write_to_runtime pushes only a found, dirty curve.
 */
#include "spline_mirror.hpp"

#include "host/host_api.hpp"
#include "log.hpp"
#include "preset_variable.hpp"

#include <algorithm>
#include <cstdio>

namespace grading {

using namespace addon;

spline_mirror::spline_mirror(const char *name, float x0, float y0, float x1, float y1, bool periodic)
    : spline(x0, y0, x1, y1, periodic), name(name) {
    // snprintf truncates rather than overflows if the curve name does not fit.
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "EXT_CURVES_NODE_COUNT_%s", name);
    count_uniform_name = buffer;
    for (size_t i = 0; i < coords_uniform_names.size(); ++i) {
        // For the curve "R" and i = 3 this gives "EXT_CURVES_NODE_COORDS_R3".
        std::snprintf(buffer, sizeof(buffer), "EXT_CURVES_NODE_COORDS_%s%zu", name, i);
        coords_uniform_names[i] = buffer;
    }
}

void spline_mirror::add_node(float x, float y) {
    spline.add_node(x, y);
    dirty = true;
}

void spline_mirror::move_node(size_t idx, float x, float y) {
    spline.move_node(idx, x, y);
    dirty = true;
}

bool spline_mirror::remove_node(size_t idx) {
    dirty = true;
    return spline.remove_node(idx);
}

// Dirty is set only when rebuild_coefficients reports a change.
void spline_mirror::rebuild() {
    if (spline.rebuild_coefficients())
        dirty = true;
}

// A curve is read whole or not at all. A stored curve that cannot be read
// (a missing uniform, a count outside 2 … 10) leaves the mirror unfound with
// its nodes as they were: writing anything back would replace the user's
// stored curve, and with auto-save on the preset file too.
void spline_mirror::read_from_runtime(rs::effect_runtime *runtime) {
    const rs::effect_uniform_variable count_uniform =
        runtime->find_uniform_variable(kelvane_effect_file, count_uniform_name.c_str());
    if (!count_uniform)
        return skip_unreadable("the effect has no", count_uniform_name);

    uint32_t count = 0;
    runtime->get_uniform_value_uint(count_uniform, &count, 1);
    if (count < cubic_spline::min_nodes || count > cubic_spline::max_nodes) {
        log_warning("Curve {} stores {} nodes; keeping its current nodes", name, count);
        found = false;
        return;
    }

    // Nodes are gathered here first, so a uniform missing part-way through returns before
    // spline.nodes is touched.
    std::array<float2, cubic_spline::max_nodes> read{};
    for (uint32_t i = 0; i < count; ++i) {
        const rs::effect_uniform_variable coords_uniform =
            runtime->find_uniform_variable(kelvane_effect_file, coords_uniform_names[i].c_str());
        if (!coords_uniform)
            return skip_unreadable("the effect has no", coords_uniform_names[i]);
        uint32_t packed = 0;
        runtime->get_uniform_value_uint(coords_uniform, &packed, 1);
        // An out-of-range value is still unpacked and used; only the warning marks it.
        if (packed > 0xFFFF)
            log_warning("Curve {} node {} stores {}, not a packed node; its x is capped at 1", name, i, packed);
        read[i] = unpack_node(packed);
    }
    // Re-read nodes are marked dirty, so the next push writes them back.
    spline.nodes.assign(read.begin(), read.begin() + count);
    dirty = true;
    rebuild();
    found = true;
    // A successful read re-arms the once-only warning of skip_unreadable.
    skip_logged = false;
}

// Always clears found, but warns only once until a read succeeds.
void spline_mirror::skip_unreadable(const char *reason, const std::string &uniform) {
    found = false;
    if (skip_logged)
        return;
    skip_logged = true;
    log_warning("Curve {} is not read from the effect: {} {}; it keeps its nodes and is not saved", name, reason,
                uniform);
}

bool spline_mirror::write_to_runtime(rs::effect_runtime *runtime) {
    if (!(found && dirty))
        return false;

    const rs::effect_uniform_variable count_uniform =
        runtime->find_uniform_variable(kelvane_effect_file, count_uniform_name.c_str());
    // Without a count uniform the coordinates are still written.
    if (count_uniform) {
        const uint32_t values[4] = {uint32_t(spline.nodes.size()), 1, 0, 0};
        runtime->set_uniform_value_uint(count_uniform, values, 4);
    }
    // Nodes beyond the available uniform names are not stored.
    const size_t stored = std::min(spline.nodes.size(), coords_uniform_names.size());
    for (size_t i = 0; i < stored; ++i) {
        const rs::effect_uniform_variable coords_uniform =
            runtime->find_uniform_variable(kelvane_effect_file, coords_uniform_names[i].c_str());
        if (!coords_uniform)
            continue;
        const uint32_t values[4] = {pack_node(spline.nodes[i]), 0, 0, 0};
        runtime->set_uniform_value_uint(coords_uniform, values, 4);
    }
    // Cleared even when some coordinate uniforms were missing, so those nodes are not retried
    // until the next edit.
    dirty = false;
    return true;
}

// Leaves found as it is, so a curve the effect never held stays unpushed.
void spline_mirror::reset_to_default() {
    spline.restore_default_nodes();
    dirty = true;
}

} // namespace grading
