// A tone curve's mirror in the companion effect: the spline's nodes stored as
// packed unsigned uniforms, so that the curve travels with the host preset:
//
//   EXT_CURVES_NODE_COUNT_<name>         {node count, 1, 0, 0}
//   EXT_CURVES_NODE_COORDS_<name><i>     {(X << 8) | Y, 0, 0, 0}, X and Y in 0 … 255
//
// Edits go through the mirror so that they mark it dirty; the caller then
// calls rebuild, and the runtime pushes the nodes at the next begin-effects.
#pragma once

#include "cubic_spline.hpp"
#include "preset_mapped.hpp"

#include <array>
#include <string>

namespace grading {

class spline_mirror final : public preset_mapped {
public:
    // name must outlive the mirror (the runtime passes literals).
    spline_mirror(const char *name, float x0, float y0, float x1, float y1, bool periodic);

    void add_node(float x, float y);
    void move_node(size_t idx, float x, float y);
    bool remove_node(size_t idx);
    // Solves the spline; nodes pushed apart by the solve are what the effect
    // and the preset should hold, so that marks the mirror dirty too.
    void rebuild();

    void read_from_runtime(rs::effect_runtime *runtime) override;
    bool write_to_runtime(rs::effect_runtime *runtime) override;
    void reset_to_default() override;

    cubic_spline spline;
    const char *name;

private:
    // Marks the stored curve unreadable: the mirror keeps its nodes, stays
    // unfound so that it is neither written back nor saved, and says why once
    // (until a read succeeds again).
    void skip_unreadable(const char *reason, const std::string &uniform);

    bool skip_logged = false;
    // Uniform names, formatted once from the curve name.
    std::string count_uniform_name;
    std::array<std::string, cubic_spline::max_nodes> coords_uniform_names;
};

} // namespace grading
