// Base of everything the grading plug-in mirrors into its companion effect:
// the managed uniform variables and the tone-curve splines. The owner pulls
// values after the host loads effects or a preset and pushes dirty ones once
// per frame.
#pragma once

namespace rs { class effect_runtime; }

namespace grading {

class preset_mapped {
public:
    // Pulls the effect's current values into the mirror. Never clears dirty.
    virtual void read_from_runtime(rs::effect_runtime *runtime) = 0;
    // Pushes the mirror if it is found and dirty; true when something was written.
    virtual bool write_to_runtime(rs::effect_runtime *runtime) = 0;
    // Restores the construction defaults and marks the mirror dirty.
    virtual void reset_to_default() = 0;
    virtual ~preset_mapped() = default;

    bool found = false;   // the effect declared the uniform at the last successful pull
    bool dirty = true;    // values not yet pushed
};

} // namespace grading
