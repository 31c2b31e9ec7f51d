#include "script_output.hpp"

#include "hostsim_runner.hpp"

#include <algorithm>
#include <sstream>

#include <stb_image.h>

namespace hostsim_test {

std::string load_module_on_runtime(std::string_view module_file, std::string_view effect_file) {
    std::string script = "load ${ADDONS}/" + std::string(module_file) + "\ndevice\nruntime\n";
    if (!effect_file.empty())
        script += "effects ${SOURCE}/host/effects/" + std::string(effect_file) + "\n";
    return script;
}

std::string shipped_module_path(std::string_view module_file) {
    return addons_dir() + "/" + std::string(module_file);
}

namespace {

// "LABEL PATH": the first blank after which the rest is the label or ends
// with "/" and the label. Without such a blank the text is a window's title.
void split_label_and_path(const std::string &text, item &out) {
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1)) {
        const std::string label = text.substr(0, blank), path = text.substr(blank + 1);
        if (path == label || (path.size() > label.size() && path.compare(path.size() - label.size(), label.size(), label) == 0 &&
                              path[path.size() - label.size() - 1] == '/')) {
            out.label = label;
            out.path = path;
            return;
        }
    }
    out.label = text;
}

} // namespace

std::vector<item> parse_items(const std::vector<std::string> &lines) {
    std::vector<item> items;
    for (const std::string &line : lines) {
        // The label ends before the fourth blank from the end.
        size_t label_end = line.size();
        for (int i = 0; i < 4 && label_end != std::string::npos && label_end > 0; ++i)
            label_end = line.rfind(' ', label_end - 1);
        if (label_end == std::string::npos || label_end == 0)
            continue;
        item parsed;
        std::istringstream numbers(line.substr(label_end + 1));
        if (numbers >> parsed.x >> parsed.y >> parsed.w >> parsed.h) {
            split_label_and_path(line.substr(0, label_end), parsed);
            items.push_back(parsed);
        }
    }
    return items;
}

const item *find_item(const std::vector<item> &items, std::string_view label) {
    // A label with a "##" id part is also found by the text shown before it,
    // as click-item finds it.
    const auto shown = [](std::string_view full) { return full.substr(0, full.find("##")); };
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const item &i) { return i.label == label || shown(i.label) == label || (!i.path.empty() && i.path == label); });
    return found == items.end() ? nullptr : &*found;
}

std::vector<std::string> words_of(const std::string &line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

rgba_picture read_png(const std::string &path) {
    rgba_picture picture;
    int channels = 0;
    if (stbi_uc *pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4)) {
        picture.rgba.assign(pixels, pixels + picture.pixel_count() * 4);
        stbi_image_free(pixels);
    } else {
        picture.width = picture.height = 0;
    }
    return picture;
}

} // namespace hostsim_test
