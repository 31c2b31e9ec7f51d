// The textures and views of one simulated device, held in CPU memory. Every
// mip level and layer is stored, so uploads, copies, maps and mip generation
// are real operations whose results can be read back. New textures start
// zero-filled. Every breach by a caller (unknown or destroyed handle, bad box,
// wrong heap, a use outside the usages the resource was made with, a barrier
// from a state the resource is not in or into one outside its usages, a copy
// or upload that does not fit) is reported through the breach sink; an
// operation that cannot be done is skipped. Nothing here throws or aborts.
//
// Subresource index = level + layer * levels, as the host numbers them.
#pragma once

#include "host/host_api.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

struct stored_resource {
    rs::resource_desc desc;
    rs::resource_usage state = rs::resource_usage::undefined;
    std::vector<std::vector<uint8_t>> subresources;   // rows packed, width x texel size per row
    std::vector<bool> mapped;
    bool host_owned = false;                           // made by the host, not through the device interface
    std::string owner;                                 // NAME of the add-on that made it (empty: the host)

    uint32_t subresource_count() const { return uint32_t(subresources.size()); }
    uint32_t level_of(uint32_t subresource) const { return subresource % desc.texture.levels; }
    uint32_t width_of(uint32_t subresource) const;
    uint32_t height_of(uint32_t subresource) const;
    uint32_t row_pitch_of(uint32_t subresource) const;
};

struct stored_view {
    uint64_t resource = 0;
    rs::resource_usage usage = rs::resource_usage::undefined;
    rs::resource_view_desc desc;
    bool host_owned = false;
    std::string owner;                                 // NAME of the add-on that made it (empty: the host)
};

class resource_store {
public:
    using handle_source = std::function<uint64_t()>;
    // Receives one sentence per breach of the device contract.
    using warning_sink = std::function<void(const std::string &)>;

    resource_store(handle_source next_handle, warning_sink warn);

    // 0 when the description is not supported (reported). initial_data, when
    // given, holds one entry per subresource; entries with null data stay zero.
    uint64_t create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data,
                             rs::resource_usage initial_state, bool host_owned = false);
    void destroy_resource(uint64_t resource);
    uint64_t create_view(uint64_t resource, rs::resource_usage usage, const rs::resource_view_desc &desc,
                         bool host_owned = false);
    void destroy_view(uint64_t view);

    stored_view *find_view(uint64_t view);
    stored_resource *find_resource(uint64_t resource);
    const stored_resource *find_resource(uint64_t resource) const;
    const stored_view *find_view(uint64_t view) const;

    bool map(uint64_t resource, uint32_t subresource, const rs::subresource_box *box, rs::map_access access,
             rs::subresource_data *out);
    void unmap(uint64_t resource, uint32_t subresource);
    void update(const rs::subresource_data &data, uint64_t resource, uint32_t subresource,
                const rs::subresource_box *box);
    void barrier(uint64_t resource, rs::resource_usage old_state, rs::resource_usage new_state);
    // Boxes null: whole subresources. A destination box of another size than
    // the source scales with nearest-texel sampling.
    void copy(uint64_t source, uint32_t source_subresource, const rs::subresource_box *source_box,
              uint64_t dest, uint32_t dest_subresource, const rs::subresource_box *dest_box);
    void generate_mipmaps(uint64_t view);

    // Objects made through the device interface that are still alive.
    size_t live_resources() const;
    size_t live_views() const;
    const std::map<uint64_t, stored_resource> &resources() const { return resources_; }
    const std::map<uint64_t, stored_view> &views() const { return views_; }

    // Human-readable one-line descriptions for listings.
    std::string describe_resource(uint64_t handle) const;
    std::string describe_view(uint64_t handle) const;

private:
    stored_resource *resource_for(const char *operation, uint64_t resource, uint32_t subresource);

    handle_source next_handle_;
    warning_sink warn_;
    std::map<uint64_t, stored_resource> resources_;
    std::map<uint64_t, stored_view> views_;
};

std::string usage_name(rs::resource_usage usage);
const char *heap_name(rs::memory_heap heap);

} // namespace hostsim
