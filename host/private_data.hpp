// Private data a plug-in hangs off a host object: one 64-bit value per
// 16-byte identifier; storing 0 removes the entry, an absent entry reads 0.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>

namespace hostsim {

class private_data_table {
public:
    uint64_t get(const uint8_t id[16]) const {
        const auto found = values_.find(key(id));
        return found == values_.end() ? 0 : found->second;
    }
    void set(const uint8_t id[16], uint64_t value) {
        if (value == 0)
            values_.erase(key(id));
        else
            values_[key(id)] = value;
    }
    size_t size() const { return values_.size(); }

private:
    static std::array<uint8_t, 16> key(const uint8_t id[16]) {
        std::array<uint8_t, 16> k{};
        std::memcpy(k.data(), id, 16);
        return k;
    }
    std::map<std::array<uint8_t, 16>, uint64_t> values_;
};

} // namespace hostsim
