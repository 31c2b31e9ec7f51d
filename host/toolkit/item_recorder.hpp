// Records the rectangle, label and ID path of every labelled item the toolkit
// submits in a frame, through the toolkit's test-engine hooks (the toolkit is
// built with IMGUI_ENABLE_TEST_ENGINE). The script commands items,
// click-item, drag-item and mouse-item work on the records of the last
// finished frame.
//
// Two ways in: a widget called through the plug-ins' function table names its
// label first (item_label_scope), and the record is made when the toolkit
// adds the item with that label's id, even when it then clips the item away.
// Widgets the host draws itself report their label afterwards (ItemInfo, only
// for items that are not clipped). The ID path is built from the string ids
// the plug-in pushed through the table (note_pushed_id).
#pragma once

#include "overlay.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // The id now on top of the current window's id stack was pushed as this string.
    void note_pushed_id(std::string text);

    // Labelled items of the last finished frame, in submission order.
    const std::vector<item_rect> &items() const { return finished_.items; }
    // Items of the last finished frame with an id, clipped ones included:
    // what a plug-in made the toolkit lay out, drawn or not.
    size_t submitted_count() const { return finished_submitted_; }
    // The window an item of the last finished frame was drawn in, and the
    // part of the screen that window showed around it.
    unsigned int window_of(size_t index) const { return finished_.places[index].window_id; }
    bool shows(size_t index, float x, float y) const;

private:
    friend class item_label_scope;
    struct rect { float x0, y0, x1, y1; };
    struct place {
        unsigned int window_id;
        rect visible;   // the window's clip rectangle within the display
    };
    struct frame_records {
        std::vector<item_rect> items;
        std::vector<place> places;   // one per item
        void clear() { items.clear(); places.clear(); }
    };

    void record(unsigned int id, const char *label, const rect &r);
    std::string path_of(const char *label) const;

    std::unordered_map<unsigned int, rect> rects_;   // this frame's items by id
    std::unordered_set<unsigned int> recorded_;      // ids already recorded this frame
    std::unordered_map<unsigned int, std::string> pushed_ids_;   // id stack entry -> the string pushed
    const char *pending_label_ = nullptr;            // label of the table widget being drawn
    frame_records current_, finished_;
    size_t finished_submitted_ = 0;
};

// The recorder of the current toolkit context, or null.
item_recorder *current_item_recorder();

// Names the label of the widget a table entry is about to draw, for as long
// as the entry runs.
class item_label_scope {
public:
    explicit item_label_scope(const char *label);
    ~item_label_scope();
    item_label_scope(const item_label_scope &) = delete;
    item_label_scope &operator=(const item_label_scope &) = delete;

private:
    item_recorder *recorder_;
    const char *previous_ = nullptr;
};

// The part of a label the toolkit shows: the text before "##".
std::string visible_label(const std::string &label);

} // namespace hostsim
