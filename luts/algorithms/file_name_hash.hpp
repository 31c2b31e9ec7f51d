// The 64-bit identity of a LUT image: a CRC-64 of its file name. Presets,
// favourites and the selected-atlas texture name an image by this value, so it
// depends on the file name only, never on the folder or the listing order.
#pragma once

#include <cstdint>
#include <string_view>

namespace luts {

// CRC-64 with the Jones polynomial (reflected form 0x95AC9329AC4BC9B5),
// reflected input and output, initial register 0, final register complemented.
// That is the bitwise complement of CRC-64/REDIS: "123456789" gives
// 0x163926EB3B472635 and the empty text gives 0xFFFFFFFFFFFFFFFF.
// `text` is the file name with extension as narrow text, byte for byte.
uint64_t file_name_hash(std::string_view text);

} // namespace luts
