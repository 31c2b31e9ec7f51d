#include "file_name_hash.hpp"

#include <array>

namespace luts {

namespace {

constexpr uint64_t jones_polynomial_reflected = 0x95AC9329AC4BC9B5ull;

// Entry i is the reflected register after shifting byte i through eight times.
constexpr std::array<uint64_t, 256> make_table() {
    std::array<uint64_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint64_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ jones_polynomial_reflected : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint64_t, 256> crc_table = make_table();

} // namespace

uint64_t file_name_hash(std::string_view text) {
    uint64_t crc = 0;
    for (char c : text)
        crc = crc_table[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace luts
