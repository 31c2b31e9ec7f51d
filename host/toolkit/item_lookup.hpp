// Finding an item of the last frame by the name a script gives it:
//
//   PATH     its ID path ("Temperature/Drag/##": the string ids pushed in its
//            window, then its label)
//   LABEL    its full label, or the part of it shown before "##"
//   ###ID    the item whose label ends in that "###" part
//   NAME#N   the N-th item (counting from 1) that NAME finds, in drawing order
//
// A name matches by path first, then by full label, then by the shown part,
// so a plain label keeps finding what it found before paths existed. A name
// that itself ends in "#N" is first tried as it stands.
#pragma once

#include "overlay.hpp"

#include <optional>
#include <string>
#include <vector>

namespace hostsim {

std::optional<size_t> find_item_by_name(const std::vector<item_rect> &items, const std::string &name);

} // namespace hostsim
