// Plug-in records attached to host objects (devices, effect runtimes) as
// private data under a fixed 16-byte identifier. The host stores one 64-bit
// value per identifier and object; the plug-in owns the record it points to.
#pragma once

#include "host/host_api.hpp"

#include <cstdint>

namespace addon {

// An identifier from its registry text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// laid out in memory as the Windows GUID structure is (the first three groups
// little-endian, the last two as written).
consteval rs::private_data_id private_data_id_from(const char (&text)[39]) {
    auto nibble = [](char c) -> uint8_t {
        if (c >= '0' && c <= '9') return uint8_t(c - '0');
        if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
        throw "identifier holds a character that is not hexadecimal";
    };
    auto byte_at = [&](int at) { return uint8_t(nibble(text[at]) << 4 | nibble(text[at + 1])); };
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' || text[37] != '}')
        throw "identifier is not in registry format";
    // Text offsets of each byte in the order the structure stores them.
    constexpr int offsets[16] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};
    rs::private_data_id id{};
    for (int i = 0; i < 16; ++i)
        id.bytes[i] = byte_at(offsets[i]);
    return id;
}

// The record attached under id, or null when there is none.
template <typename Record>
Record *get_private_record(const rs::api_object *object, const rs::private_data_id &id) {
    uint64_t value = 0;
    object->get_private_data(id.bytes, &value);
    return reinterpret_cast<Record *>(static_cast<uintptr_t>(value));
}

template <typename Record>
void set_private_record(rs::api_object *object, const rs::private_data_id &id, Record *record) {
    object->set_private_data(id.bytes, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record)));
}

inline void clear_private_record(rs::api_object *object, const rs::private_data_id &id) {
    object->set_private_data(id.bytes, 0);
}

} // namespace addon
