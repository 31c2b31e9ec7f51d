// Script pieces and item helpers shared by the grading window's end-to-end
// tests: the window opened on the shipped companion effect, uniform reads,
// items found by label, and pixel comparisons.
#pragma once

#include "hostsim_runner.hpp"
#include "script_output.hpp"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace grading_window_test {

using hostsim_test::item;

inline const std::string effect = "Tarnwick_KELVANE+.fx";
inline const std::string window_title = "Tarnwick: Kelvane+";
constexpr float font_size = 13.0f;   // the simulator's overlay font

// Loads the plug-in on a runtime with the effect (the shipped declaration
// unless another file is named), opens the overlay and draws two frames (the
// first frame of a window only lays it out).
inline std::string open_window(const std::string &effect_path = "${SOURCE}/host/effects/" + effect) {
    return "load ${ADDONS}/" + std::string(hostsim_test::kelvane_module) + "\ndevice\nruntime\neffects " + effect_path +
           "\noverlay open\nframe 2\n";
}

inline std::string uniform(const std::string &name) {
    return "uniform " + effect + " " + name + "\n";
}

inline const item &item_named(const std::vector<item> &items, const std::string &label) {
    if (const item *found = hostsim_test::find_item(items, label))
        return *found;
    throw std::out_of_range("no item " + label);
}

// The n-th item (from 0) with exactly this label.
inline const item &nth_item(const std::vector<item> &items, const std::string &label, size_t n) {
    for (const item &candidate : items)
        if (candidate.label == label && n-- == 0)
            return candidate;
    throw std::out_of_range("too few items " + label);
}

inline std::string centre_of(const item &area) {
    return std::to_string(area.x + area.w / 2) + " " + std::to_string(area.y + area.h / 2);
}

inline bool near_colour(const uint8_t *pixel, int red, int green, int blue, int tolerance = 3) {
    return std::abs(pixel[0] - red) <= tolerance && std::abs(pixel[1] - green) <= tolerance &&
           std::abs(pixel[2] - blue) <= tolerance;
}

} // namespace grading_window_test
