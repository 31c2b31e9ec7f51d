// A preset file for the grading effect with both techniques on and the given
// "NAME=values" lines in its section.
#pragma once

#include <string>
#include <vector>

inline std::string kelvane_preset_text(const std::vector<std::string> &lines) {
    std::string text = "Techniques=Tarnwick_KelvanePlus@Tarnwick_KELVANE+.fx,"
                       "Tarnwick_KelvanePlusHistogram@Tarnwick_KELVANE+.fx\n[Tarnwick_KELVANE+.fx]\n";
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}
