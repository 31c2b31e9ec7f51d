// What the simulator's toolkit answers plug-ins about their windows where a
// real host's toolkit would know it from its docking. The simulator has no
// docking; scripts choose the answer (dock on|off).
#pragma once

namespace hostsim {

struct window_answers {
    bool docked = false;   // top-level windows report themselves docked
};

// The answers of the current toolkit context; null when the context belongs
// to no overlay.
window_answers *current_window_answers();

} // namespace hostsim
