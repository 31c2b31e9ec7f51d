// Private data a plug-in hangs off a host object: one 64-bit value per
// 16-byte identifier; storing 0 removes the entry, an absent entry reads 0.
// Each entry remembers the add-on that stored it, so the host can name the
// records an add-on left behind.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

class private_data_table {
public:
    uint64_t get(const uint8_t id[16]) const {
        const auto found = values_.find(key(id));
        return found == values_.end() ? 0 : found->second.value;
    }
    void set(const uint8_t id[16], uint64_t value, std::string owner) {
        if (value == 0)
            values_.erase(key(id));
        else
            values_[key(id)] = {value, std::move(owner)};
    }
    size_t size() const { return values_.size(); }
    // NAME of the add-on behind each entry, one per entry.
    std::vector<std::string> owners() const {
        std::vector<std::string> names;
        for (const auto &[id, entry] : values_)
            names.push_back(entry.owner);
        return names;
    }

private:
    struct entry {
        uint64_t value = 0;
        std::string owner;
    };
    static std::array<uint8_t, 16> key(const uint8_t id[16]) {
        std::array<uint8_t, 16> k{};
        std::memcpy(k.data(), id, 16);
        return k;
    }
    std::map<std::array<uint8_t, 16>, entry> values_;
};

} // namespace hostsim
