// The curves lookup texture's way into the companion effect.
#pragma once

#include "curves_lut.hpp"

namespace rs { class effect_runtime; }

namespace grading {

enum class curves_lut_upload {
    uploaded,        // the caller logs the upload
    no_texture,      // the effect has no such texture: nothing to do
    wrong_texture,   // the effect's texture is not 256 x 1 RGBA8: refused
};

// Bakes into the staging buffer shared by all runtimes and uploads it to the
// texture "KelvanePlusCurvesLUTTex" of the companion effect, after checking
// that the texture is the 256 x 1 RGBA8 row the bake fills (an upload of
// another size would write past the texture or be refused by the host).
// Render thread only: the shared buffer is written and uploaded within this
// one call.
curves_lut_upload update_curves_lut(rs::effect_runtime *runtime, const tone_curves &curves, bool monochrome);

} // namespace grading
