// Builds the plug-in's built-in point set: points inside the unit disk in a
// progressive order, so that every prefix is spread evenly.
//
// Method: grow the set by doubling. Level n (n = 1, 2, 4, … 131072) keeps
// the first n/2 points fixed, seeds n/2 new ones from a Halton sequence
// (bases 2 and 3) through the concentric square-to-disk map, and moves only
// the new ones by sliced optimal transport on all n points towards the
// uniform disk. The transport step minimises the sliced Wasserstein-2
// distance of the whole prefix, the very measure the set is judged by, so
// each power-of-two prefix comes within a few tens of percent of a
// golden-angle spiral (the best evenly spread set of a fixed size, which is
// not progressive). A plain low-discrepancy sequence through the same map,
// the seed alone, stays around 1.5 to 1.7 times the spiral's distance.
//
// Everything is computed with exactly rounded operations (see
// portable_math.hpp) and the parallel loops write disjoint outputs, so the
// bytes do not depend on the platform, the compiler's optimisation level or
// the thread count. Building a power-of-two count gives exactly the first
// points of any larger build, which lets a test rebuild a prefix quickly.
#pragma once

#include "float2.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace point_set_tool {

// The first count points, before quantisation. A count that is not a power
// of two ends with a partial level.
std::vector<dof::float2> build_progressive_points(size_t count);

// Packs points into the resource format (3 bytes per point, 12 bits per
// coordinate), each moved to the nearest grid cell whose centre lies inside
// the unit disk.
std::vector<uint8_t> pack_points(const std::vector<dof::float2> &points);

} // namespace point_set_tool
