// Stand-in overlay for builds without the toolkit: hands out a zeroed table
// for the toolkit versions the plug-ins ask for, so they load, and draws
// nothing. Plug-ins must not draw through this table.
#include "overlay.hpp"

namespace hostsim {
namespace {

alignas(16) const unsigned char empty_table[64 * 1024] = {};

} // namespace

const void *toolkit_function_table(uint32_t version) {
    switch (version) {
    case 19222:
    case 19250:
    case 19040:
        return empty_table;
    default:
        return nullptr;
    }
}

struct overlay::state {
    std::vector<item_rect> items;
};

overlay::overlay() : state_(new state) {}
overlay::overlay(overlay_log) : state_(new state) {}
overlay::~overlay() { delete state_; }
void overlay::begin_frame(int, int, float, const overlay_input &) {}
void overlay::draw_settings_panels(const std::vector<settings_panel> &, const panel_runner &) {}
std::string overlay::run_balanced(const std::function<void()> &code) {
    code();
    return {};
}
void overlay::end_frame() {}
void overlay::render_over(uint8_t *, int, int, const texture_lookup &) const {}
const std::vector<item_rect> &overlay::items() const { return state_->items; }
std::optional<item_rect> overlay::find_item(const std::string &) const { return std::nullopt; }
std::optional<item_rect> overlay::window_rect(const std::string &) const { return std::nullopt; }

} // namespace hostsim
