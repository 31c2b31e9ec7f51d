/*
 * Looks up both companion techniques by name in the effect file and shows at most one warning. The
 * warning is red when either technique is missing, otherwise yellow when the histogram technique
 * is switched off, and nothing appears when both exist and it is on.
 */
#include "companion_warnings.hpp"

#include "icon_glyphs.hpp"
#include "preset_variable.hpp"

namespace grading {
namespace {

constexpr const char *grading_technique = "Tarnwick_KelvanePlus";
constexpr const char *histogram_technique = "Tarnwick_KelvanePlusHistogram";

constexpr ImVec4 red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr ImVec4 yellow{1.0f, 1.0f, 0.0f, 1.0f};

// One warning, wrapped at the window's edge.
void draw_warning(const ImVec4 &colour, const char *text) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextColored(colour, "%s", text);
    ImGui::PopTextWrapPos();
}

} // namespace

void draw_companion_warnings(const window_frame &frame) {
    rs::effect_runtime *runtime = frame.runtime;
    // Looked up every frame, so a reloaded or edited effect is noticed at once.
    const rs::effect_technique grading = runtime->find_technique(kelvane_effect_file, grading_technique);
    const rs::effect_technique histogram = runtime->find_technique(kelvane_effect_file, histogram_technique);

    // The histogram's state is queried only once both handles are valid.
    if (!grading || !histogram) {
        draw_warning(red, GRADING_ICON_WARNING
                     " Companion effect missing or modified! No changes will be applied to the image.");
    } else if (!runtime->get_technique_state(histogram)) {
        draw_warning(yellow, GRADING_ICON_WARNING
                     " Kelvane+ histogram has to be enabled in the effect list for the histograms/scopes to be updated!\n\n"
                     "The scopes will reflect any change made by enabled effects higher in the list than itself.");
    }
}

} // namespace grading
