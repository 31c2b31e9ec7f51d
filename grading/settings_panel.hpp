// The plug-in's settings panel in the host's add-on list (an overlay
// registered without a title): the maker's copyright line and the notice of
// the third-party library the plug-in uses.
#pragma once

namespace rs { class effect_runtime; }

namespace grading {

void draw_settings_panel(rs::effect_runtime *runtime);

} // namespace grading
