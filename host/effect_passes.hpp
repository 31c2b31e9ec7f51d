// The pixel work of the companion effects. The host compiles no shaders: each
// technique's work is a C++ function registered under the technique's name
// and called once per frame for every enabled technique of a loaded effect,
// in effect and technique order, while the runtime's effects are switched on.
//
// Register a pass from a source file compiled into the simulator library
// (target_sources(hostsim_core ...), not a static library, whose unreferenced
// objects the linker would drop together with their registrars):
//
//   static void apply_mosaik(hostsim::effect_pass_context &context) { ... }
//   static const hostsim::effect_pass_registrar mosaik_pass("Tarnwick_Mosaik", apply_mosaik);
#pragma once

#include "host/host_api.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

// One texture level as a pass sees it (rows of row_pitch bytes). Empty when
// the texture does not exist.
struct pass_texture {
    uint8_t *data = nullptr;
    uint32_t width = 0, height = 0, row_pitch = 0;
    rs::format format = rs::format::unknown;
    explicit operator bool() const { return data != nullptr; }
};

// What a pass may read and write: its effect's uniforms and textures, the
// textures plug-ins bound to semantics, and the frame being processed.
class effect_pass_context {
public:
    virtual const std::string &effect_name() const = 0;
    virtual const std::string &technique_name() const = 0;
    // The current values of a uniform of this effect (components x elements,
    // converted to double), empty when the effect does not declare it.
    virtual std::vector<double> uniform(std::string_view name) const = 0;
    // Level 0 of a texture variable of this effect.
    virtual pass_texture texture(std::string_view name) = 0;
    // The texture a plug-in bound to the semantic (the view's first level), or
    // when nothing is bound, this effect's own texture with that semantic.
    virtual pass_texture bound_texture(std::string_view semantic) = 0;
    // The frame being processed: RGBA8.
    virtual pass_texture back_buffer() = 0;

protected:
    ~effect_pass_context() = default;
};

using effect_pass = void (*)(effect_pass_context &context);

void register_effect_pass(std::string technique, effect_pass pass);
// Null when no pass is registered for the technique.
effect_pass find_effect_pass(std::string_view technique);

struct effect_pass_registrar {
    effect_pass_registrar(const char *technique, effect_pass pass) { register_effect_pass(technique, pass); }
};

} // namespace hostsim
