// Records the rectangle and label of every labelled item the toolkit submits
// in a frame, through the toolkit's test-engine hooks (the toolkit is built
// with IMGUI_ENABLE_TEST_ENGINE). The script commands click-item, drag-item
// and items work on the records of the last finished frame.
//
// The toolkit first reports an item's id and rectangle (ItemAdd), then, for
// widgets with a label, the id and the label (ItemInfo); the two are joined by
// id. Items that the toolkit clipped away report no label and are left out,
// and so are windows (see overlay::window_rect).
#pragma once

#include "overlay.hpp"

#include <unordered_map>
#include <vector>

struct ImGuiContext;

namespace hostsim {

class item_recorder {
public:
    // Routes the hooks of this toolkit context to the recorder.
    void attach(ImGuiContext &context);

    void begin_frame();
    void end_frame();

    void on_item_add(unsigned int id, float x0, float y0, float x1, float y1);
    void on_item_info(unsigned int id, const char *label);

    // Labelled items of the last finished frame, in submission order.
    const std::vector<item_rect> &items() const { return finished_; }
    // Items of the last finished frame with an id, clipped ones included:
    // what a plug-in made the toolkit lay out, drawn or not.
    size_t submitted_count() const { return finished_submitted_; }

private:
    struct rect { float x0, y0, x1, y1; };
    std::unordered_map<unsigned int, rect> rects_;   // this frame's items by id
    std::vector<item_rect> current_;
    std::vector<item_rect> finished_;
    size_t finished_submitted_ = 0;
};

// The part of a label the toolkit shows: the text before "##".
std::string visible_label(const std::string &label);

} // namespace hostsim
