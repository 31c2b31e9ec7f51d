/*
 * Finds the effect's texture variable by name and returns its plain view, dropping the sRGB one; a
 * missing variable gives the null view.
 */
#include "effect_textures.hpp"

#include "preset_variable.hpp"

namespace grading {

rs::resource_view effect_texture_view(rs::effect_runtime *runtime, const char *name) {
    const rs::effect_texture_variable variable = runtime->find_texture_variable(kelvane_effect_file, name);
    if (!variable)
        return {};
    rs::resource_view view{}, view_srgb{};
    runtime->get_texture_binding(variable, &view, &view_srgb);
    return view;
}

} // namespace grading
