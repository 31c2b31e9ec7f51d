// How evenly a point set covers the unit disk: the sliced Wasserstein-2
// distance between its points and the uniform disk, over evenly spaced
// directions of a half turn, each projected set compared with the midpoint
// quantiles of the projected disk. Lower is better; the optimiser minimises
// exactly this kind of distance. Used to tune and check patterns, not by
// the plug-in at run time.
#pragma once

#include "float2.hpp"

#include <cstddef>
#include <span>

namespace dof {

double sliced_wasserstein_to_disk(std::span<const float2> points, size_t directions = 2048);

} // namespace dof
