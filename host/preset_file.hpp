// Presets as INI text: one [<effect file name>] section per effect with
// NAME=v1,v2,... for each uniform, and in the unnamed section at the top
//   Techniques=<technique>@<effect file name>,...
// listing the enabled techniques. Saving rewrites the values of the loaded
// effects and keeps every other section and key of the file, so values of
// effects that are not loaded at the moment are not lost.
#pragma once

#include "effect_instance.hpp"
#include "ini_file.hpp"

#include <functional>
#include <string>
#include <vector>

namespace hostsim {

using preset_warning_sink = std::function<void(const std::string &)>;

// Loads the preset's values into the uniforms (and technique states, when the
// preset lists techniques) of the given effects. Values that do not fit their
// uniform are reported and skipped.
void apply_preset(const ini_file &preset, std::vector<effect_instance *> effects, const preset_warning_sink &warn);

// Writes the effects' current values and enabled techniques into the document.
void store_preset(ini_file &preset, const std::vector<effect_instance *> &effects);

} // namespace hostsim
