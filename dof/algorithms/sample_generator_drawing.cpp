// The generators' rows in the DOF window: settings, progress and time
// estimate. Drawn by the window; empty until the window is built.
#include "sample_generators.hpp"

namespace dof {

void disk_sot_generator::draw_settings() {}
void disk_sot_generator::draw_progress(float) {}
void disk_sot_generator::draw_estimate(float) {}

void qmc_generator::draw_settings() {}
void qmc_generator::draw_progress(float) {}
void qmc_generator::draw_estimate(float) {}

void parametric_generator::draw_settings() {}
void parametric_generator::draw_progress(float) {}
void parametric_generator::draw_estimate(float) {}

void qmc_linear::draw_settings() {}
void qmc_linear::draw_progress(float) {}
void qmc_linear::draw_estimate(float) {}

} // namespace dof
