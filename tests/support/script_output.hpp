// Reading what hostsim scripts print and write, for the end-to-end tests:
// the overlay's item rectangles, words of a line, saved pictures, and the
// scripts that bring a shipped module up on a device and a runtime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim_test {

// The shipped modules' files in ${ADDONS}.
inline constexpr const char *kelvane_module = "KelvaneAddon.addon64";
inline constexpr const char *dof_module = "_Tarnwick_CameraToolsConnector.addon64";
inline constexpr const char *mosaik_module = "mosaik.addon64";

// Script lines that load a shipped module and create one device and one
// runtime; with an effect file, the runtime then loads that companion effect
// from host/effects.
std::string load_module_on_runtime(std::string_view module_file, std::string_view effect_file = {});
// The module's path as hostsim reports it in its output.
std::string shipped_module_path(std::string_view module_file);

// One "LABEL PATH x y w h" line of the `items` command or "TITLE x y w h"
// line of the `window` command; labels and paths may contain spaces. The path
// ends with the label; a window's path is empty.
struct item {
    std::string label;
    std::string path;
    float x = 0, y = 0, w = 0, h = 0;

    bool contains(const item &inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.w <= x + w && inner.y + inner.h <= y + h;
    }
};

// The item lines among `lines`, in drawing order; other lines are skipped.
std::vector<item> parse_items(const std::vector<std::string> &lines);
// The first item with the label, with it as the text shown before a "##" id
// part, or with it as its ID path; null when there is none.
const item *find_item(const std::vector<item> &items, std::string_view label);

// The words of a line split at blanks.
std::vector<std::string> words_of(const std::string &line);

// A PNG file decoded to RGBA; empty (0 × 0) when it cannot be read.
struct rgba_picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    size_t pixel_count() const { return size_t(width) * size_t(height); }
    const uint8_t *at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // Pixels inside the item's rectangle for which the predicate holds.
    template <typename Predicate>
    int count(const item &area, Predicate predicate) const {
        int n = 0;
        for (int y = int(area.y); y < int(area.y + area.h); ++y)
            for (int x = int(area.x); x < int(area.x + area.w); ++x)
                n += predicate(at(x, y)) ? 1 : 0;
        return n;
    }
};
rgba_picture read_png(const std::string &path);

} // namespace hostsim_test
