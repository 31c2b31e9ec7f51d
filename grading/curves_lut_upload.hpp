// The curves lookup texture's way into the companion effect.
#pragma once

#include "curves_lut.hpp"

namespace rs { class effect_runtime; }

namespace grading {

// Bakes into the staging buffer shared by all runtimes and uploads it to the
// texture "KelvanePlusCurvesLUTTex" of the companion effect. Returns false,
// with the buffer computed but nothing uploaded, when the effect has no such
// texture; on true the caller logs the upload. Render thread only: the
// shared buffer is written and uploaded within this one call.
bool update_curves_lut(rs::effect_runtime *runtime, const tone_curves &curves, bool monochrome);

} // namespace grading
