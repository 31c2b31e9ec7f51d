/*
 * Keeps the simulator's CPU copies of 2D textures and their views, keyed by handles drawn from
 * next_handle_, and checks each call as a graphics API would, reporting misuse through warn_
 * instead of failing hard. Each resource holds one byte vector per subresource, packed at width
 * times texel size, plus a mapped flag per subresource and its current usage state; views refer to
 * resources only by handle. Creation validates the description first, map and unmap pair up per
 * subresource, update and copy check copy usages and states, and generate_mipmaps fills a view's
 * levels from the level above each.
 */
#include "resource_store.hpp"

#include "effect_declaration.hpp"
#include "mipmaps.hpp"

#include <cstring>

#include <fmt/format.h>

namespace hostsim {
namespace {

// Larger textures than any the plug-ins make are refused rather than
// allocated, so a bad description cannot exhaust memory.
constexpr uint32_t max_texture_extent = 16384;
constexpr uint32_t max_layers = 256;

// The three RGBA8 variants share one texel layout, which lets mip generation and whole copies
// treat them alike.
bool is_rgba8(rs::format f) {
    return f == rs::format::r8g8b8a8_unorm || f == rs::format::r8g8b8a8_unorm_srgb ||
           f == rs::format::r8g8b8a8_typeless;
}

// True when the box lies inside a width x height subresource and is not empty.
bool box_inside(const rs::subresource_box &box, uint32_t width, uint32_t height) {
    // front 0 and back 1 is the only depth range a 2D subresource has. Example: in a 4x4
    // subresource (0,0)-(4,4) fits, (2,2)-(2,3) is empty and (1,1)-(5,2) passes the edge. The
    // casts come only after left and top are known non-negative and below right and bottom.
    return box.left >= 0 && box.top >= 0 && box.left < box.right && box.top < box.bottom &&
           uint32_t(box.right) <= width && uint32_t(box.bottom) <= height && box.front == 0 && box.back == 1;
}

std::string box_text(const rs::subresource_box &box) {
    return fmt::format("({},{})-({},{})", box.left, box.top, box.right, box.bottom);
}

bool state_allows(rs::resource_usage state, rs::resource_usage needed) {
    // The general state permits every use, whatever usage is needed.
    return has_usage(state, needed) || state == rs::resource_usage::general;
}

// Usages outside the set the resource was created with ("general" is every usage).
rs::resource_usage usages_outside(rs::resource_usage wanted, rs::resource_usage allowed) {
    if (allowed == rs::resource_usage::general || wanted == rs::resource_usage::general)
        return rs::resource_usage::undefined;
    // Example: wanting shader_resource|render_target where only shader_resource was allowed
    // returns render_target; undefined means nothing lies outside.
    return rs::resource_usage(uint32_t(wanted) & ~uint32_t(allowed));
}

// Formats whose texels a whole-resource copy may move between unchanged.
bool copy_compatible(rs::format a, rs::format b) {
    return a == b || (is_rgba8(a) && is_rgba8(b));
}

} // namespace

uint32_t stored_resource::width_of(uint32_t subresource) const {
    return mip_extent(desc.texture.width, level_of(subresource));
}
uint32_t stored_resource::height_of(uint32_t subresource) const {
    return mip_extent(desc.texture.height, level_of(subresource));
}
uint32_t stored_resource::row_pitch_of(uint32_t subresource) const {
    // Rows are packed without padding: the pitch is the level's width times the texel size, e.g.
    // 16 texels of 4 bytes give 64.
    return width_of(subresource) * rs::format_texel_size(desc.texture.format);
}

resource_store::resource_store(handle_source next_handle, warning_sink warn)
    : next_handle_(std::move(next_handle)), warn_(std::move(warn)) {}

uint64_t resource_store::create_resource(const rs::resource_desc &desc, const rs::subresource_data *initial_data,
                                         rs::resource_usage initial_state, bool host_owned) {
    const auto &t = desc.texture;
    const uint32_t texel = rs::format_texel_size(t.format);
    // Checks run in order and only the first failing reason is reported; a refused description
    // allocates nothing and returns 0.
    const char *refusal = nullptr;
    if (desc.type != rs::resource_type::texture_2d)
        refusal = "only 2D textures are supported";
    else if (texel == 0)
        refusal = "unsupported format";
    else if (t.width == 0 || t.height == 0 || t.width > max_texture_extent || t.height > max_texture_extent)
        refusal = "width and height must be 1 to 16384";
    else if (t.depth_or_layers == 0 || t.depth_or_layers > max_layers)
        refusal = "layer count must be 1 to 256";
    else if (t.samples != 1)
        refusal = "multi-sampled textures are not supported";
    else if (t.levels > full_mip_chain(t.width, t.height))
        refusal = "more mip levels than the size allows";
    if (refusal) {
        warn_(fmt::format("create_resource refused: {} ({}x{}, format {}, {} levels)", refusal, t.width, t.height,
                          uint32_t(t.format), t.levels));
        return 0;
    }

    // A levels count above the full chain was refused above; 0 passes that check and is filled in
    // below, e.g. 4 levels for 8x4.
    stored_resource r;
    r.desc = desc;
    if (r.desc.texture.levels == 0)   // 0 asks for the full chain
        r.desc.texture.levels = uint16_t(full_mip_chain(t.width, t.height));
    r.state = initial_state;
    r.host_owned = host_owned;
    // Subresource i takes initial_data[i], so a caller giving initial data supplies levels times
    // layers entries; generate_mipmaps reads the layout as layer * levels + level.
    const uint32_t count = uint32_t(r.desc.texture.levels) * t.depth_or_layers;
    r.subresources.resize(count);
    r.mapped.assign(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t row = r.row_pitch_of(i), height = r.height_of(i);
        // Every subresource starts zeroed, so texels without initial data, or whose data is
        // refused below, read 0.
        r.subresources[i].assign(size_t(row) * height, 0);
        if (initial_data && initial_data[i].data) {
            if (initial_data[i].row_pitch < row) {
                warn_(fmt::format("create_resource: initial data of subresource {} has row pitch {} below {}; left zero",
                                  i, initial_data[i].row_pitch, row));
                continue;
            }
            const auto *src = static_cast<const uint8_t *>(initial_data[i].data);
            // Only the packed row length of each source row is copied, skipping whatever extra
            // bytes the wider source pitch carries.
            for (uint32_t y = 0; y < height; ++y)
                std::memcpy(r.subresources[i].data() + size_t(y) * row, src + size_t(y) * initial_data[i].row_pitch, row);
        }
    }
    // The handle is drawn only once the resource is complete, so refused creations consume none.
    const uint64_t handle = next_handle_();
    resources_.emplace(handle, std::move(r));
    return handle;
}

void resource_store::destroy_resource(uint64_t resource) {
    const auto found = resources_.find(resource);
    if (found == resources_.end()) {
        warn_(fmt::format("destroy_resource: unknown resource {}", resource));
        return;
    }
    // Views and mappings that outlive the resource are only reported: the resource is erased
    // anyway, and its views stay in views_ naming a handle that no longer resolves, which
    // generate_mipmaps then reports.
    for (const auto &[handle, view] : views_)
        if (view.resource == resource)
            warn_(fmt::format("destroy_resource: resource {} still has view {}", resource, handle));
    for (uint32_t i = 0; i < found->second.subresource_count(); ++i)
        if (found->second.mapped[i])
            warn_(fmt::format("destroy_resource: subresource {} of resource {} is still mapped", i, resource));
    resources_.erase(found);
}

uint64_t resource_store::create_view(uint64_t resource, rs::resource_usage usage, const rs::resource_view_desc &desc,
                                     bool host_owned) {
    const stored_resource *r = find_resource(resource);
    if (!r) {
        warn_(fmt::format("create_resource_view: unknown resource {}", resource));
        return 0;
    }
    const uint32_t levels = r->desc.texture.levels, layers = r->desc.texture.depth_or_layers;
    // UINT32_MAX means every level from first_level on: with 5 levels and first_level 2 that is 3.
    // The counts are 64-bit so first plus count cannot wrap past the bounds checks below.
    const uint64_t level_count = desc.texture.level_count == UINT32_MAX ? levels - uint64_t(desc.texture.first_level)
                                                                        : desc.texture.level_count;
    const uint64_t layer_count = desc.texture.layer_count == UINT32_MAX ? layers - uint64_t(desc.texture.first_layer)
                                                                        : desc.texture.layer_count;
    // A view may reinterpret the format only as one of the same texel size.
    if (desc.type != rs::resource_view_type::texture_2d || desc.texture.first_level >= levels ||
        level_count == 0 || desc.texture.first_level + level_count > levels || desc.texture.first_layer >= layers ||
        layer_count == 0 || desc.texture.first_layer + layer_count > layers ||
        rs::format_texel_size(desc.format) != rs::format_texel_size(r->desc.texture.format)) {
        warn_(fmt::format("create_resource_view: description does not fit resource {} (type {}, format {}, levels {}+{}, layers {}+{})",
                          resource, uint32_t(desc.type), uint32_t(desc.format), desc.texture.first_level,
                          desc.texture.level_count, desc.texture.first_layer, desc.texture.layer_count));
        return 0;
    }
    // The view's usage is checked against the usages the resource was created with, not its
    // current state.
    if (const rs::resource_usage outside = usages_outside(usage, r->desc.usage); outside != rs::resource_usage::undefined) {
        warn_(fmt::format("create_resource_view: {} view of resource {}, which was made for {} only", usage_name(outside),
                          resource, usage_name(r->desc.usage)));
        return 0;
    }
    stored_view v;
    v.resource = resource;
    v.usage = usage;
    v.desc = desc;
    // The stored view keeps resolved counts, never UINT32_MAX, so later walks over its levels and
    // layers use them directly.
    v.desc.texture.level_count = uint32_t(level_count);
    v.desc.texture.layer_count = uint32_t(layer_count);
    v.host_owned = host_owned;
    const uint64_t handle = next_handle_();
    views_.emplace(handle, v);
    return handle;
}

void resource_store::destroy_view(uint64_t view) {
    // erase returns 0 only for an unknown handle, the one failure reported.
    if (views_.erase(view) == 0)
        warn_(fmt::format("destroy_resource_view: unknown view {}", view));
}

stored_resource *resource_store::find_resource(uint64_t resource) {
    const auto found = resources_.find(resource);
    return found == resources_.end() ? nullptr : &found->second;
}

const stored_resource *resource_store::find_resource(uint64_t resource) const {
    const auto found = resources_.find(resource);
    return found == resources_.end() ? nullptr : &found->second;
}

stored_view *resource_store::find_view(uint64_t view) {
    const auto found = views_.find(view);
    return found == views_.end() ? nullptr : &found->second;
}

const stored_view *resource_store::find_view(uint64_t view) const {
    const auto found = views_.find(view);
    return found == views_.end() ? nullptr : &found->second;
}

// Shared lookup for the per-subresource calls: it warns under the caller's operation name and
// returns null for an unknown resource or an index at or past levels times layers.
stored_resource *resource_store::resource_for(const char *operation, uint64_t resource, uint32_t subresource) {
    stored_resource *r = find_resource(resource);
    if (!r) {
        warn_(fmt::format("{}: unknown resource {}", operation, resource));
        return nullptr;
    }
    if (subresource >= r->subresource_count()) {
        warn_(fmt::format("{}: resource {} has no subresource {}", operation, resource, subresource));
        return nullptr;
    }
    return r;
}

bool resource_store::map(uint64_t resource, uint32_t subresource, const rs::subresource_box *box,
                         rs::map_access access, rs::subresource_data *out) {
    if (!out) {
        warn_(fmt::format("map_texture_region: resource {} mapped without a place for the result", resource));
        return false;
    }
    *out = {};
    stored_resource *r = resource_for("map_texture_region", resource, subresource);
    if (!r)
        return false;
    const rs::memory_heap heap = r->desc.heap;
    // Reading needs gpu_to_cpu or cpu_only; any other access accepts every heap but gpu_only and
    // unknown.
    const bool reads = access == rs::map_access::read_only || access == rs::map_access::read_write;
    const bool cpu_visible = reads ? heap == rs::memory_heap::gpu_to_cpu || heap == rs::memory_heap::cpu_only
                                   : heap != rs::memory_heap::gpu_only && heap != rs::memory_heap::unknown;
    if (!cpu_visible) {
        warn_(fmt::format("map_texture_region: resource {} lives in heap {}, which the CPU cannot map for this access",
                          resource, heap_name(heap)));
        return false;
    }
    // One mapping per subresource at a time; unmap clears the flag and destroy_resource reports
    // any still set.
    if (r->mapped[subresource]) {
        warn_(fmt::format("map_texture_region: subresource {} of resource {} is already mapped", subresource, resource));
        return false;
    }
    const uint32_t width = r->width_of(subresource), height = r->height_of(subresource);
    const uint32_t texel = rs::format_texel_size(r->desc.texture.format), row = r->row_pitch_of(subresource);
    size_t offset = 0;
    if (box) {
        if (!box_inside(*box, width, height)) {
            warn_(fmt::format("map_texture_region: box {} is outside subresource {} of resource {} ({}x{})",
                              box_text(*box), subresource, resource, width, height));
            return false;
        }
        // The returned pointer starts at the box's first texel but row_pitch stays the whole-row
        // pitch. Example: box corner (3,2) in 64-byte rows of 4-byte texels starts 2*64 + 3*4 =
        // 140 bytes in.
        offset = size_t(box->top) * row + size_t(box->left) * texel;
    }
    // The flag is set only after every check passed, so a failed map leaves the subresource
    // mappable.
    r->mapped[subresource] = true;
    out->data = r->subresources[subresource].data() + offset;
    out->row_pitch = row;
    out->slice_pitch = row * height;
    return true;
}

void resource_store::unmap(uint64_t resource, uint32_t subresource) {
    stored_resource *r = resource_for("unmap_texture_region", resource, subresource);
    if (!r)
        return;
    if (!r->mapped[subresource]) {
        warn_(fmt::format("unmap_texture_region: subresource {} of resource {} is not mapped", subresource, resource));
        return;
    }
    r->mapped[subresource] = false;
}

void resource_store::update(const rs::subresource_data &data, uint64_t resource, uint32_t subresource,
                            const rs::subresource_box *box) {
    stored_resource *r = resource_for("update_texture_region", resource, subresource);
    if (!r)
        return;
    const uint32_t width = r->width_of(subresource), height = r->height_of(subresource);
    // Without a box the whole subresource is written.
    rs::subresource_box region{0, 0, 0, int32_t(width), int32_t(height), 1};
    if (box) {
        if (!box_inside(*box, width, height)) {
            warn_(fmt::format("update_texture_region: box {} is outside subresource {} of resource {} ({}x{})",
                              box_text(*box), subresource, resource, width, height));
            return;
        }
        region = *box;
    }
    // Checks run box, then creation usage, then current state, then data; each failure warns and
    // writes nothing.
    if (!has_usage(r->desc.usage, rs::resource_usage::copy_dest)) {
        warn_(fmt::format("update_texture_region: resource {} was made without copy_dest usage ({})", resource,
                          usage_name(r->desc.usage)));
        return;
    }
    if (!state_allows(r->state, rs::resource_usage::copy_dest)) {
        warn_(fmt::format("update_texture_region: resource {} is in state {}, not copy_dest", resource, usage_name(r->state)));
        return;
    }
    const uint32_t texel = rs::format_texel_size(r->desc.texture.format);
    const size_t row_bytes = size_t(region.right - region.left) * texel;
    // row_bytes is the box width times the texel size, and the source pitch must cover it: a
    // 10-texel box of 4-byte texels needs at least 40.
    if (!data.data || data.row_pitch < row_bytes) {
        warn_(fmt::format("update_texture_region: no data or row pitch {} below {} for resource {}",
                          data.row_pitch, row_bytes, resource));
        return;
    }
    const uint32_t row = r->row_pitch_of(subresource);
    const auto *src = static_cast<const uint8_t *>(data.data);
    // Source row 0 belongs to the box's top row; each destination row starts at the box's left
    // offset within the packed subresource.
    for (int32_t y = region.top; y < region.bottom; ++y)
        std::memcpy(r->subresources[subresource].data() + size_t(y) * row + size_t(region.left) * texel,
                    src + size_t(y - region.top) * data.row_pitch, row_bytes);
}

void resource_store::barrier(uint64_t resource, rs::resource_usage old_state, rs::resource_usage new_state) {
    stored_resource *r = find_resource(resource);
    if (!r) {
        warn_(fmt::format("barrier: unknown resource {}", resource));
        return;
    }
    // A wrong old_state is only reported; the resource takes new_state regardless, as it also does
    // when the new state lies outside its usages.
    if (r->state != old_state)
        warn_(fmt::format("barrier: resource {} is in state {}, not {}", resource, usage_name(r->state),
                          usage_name(old_state)));
    if (const rs::resource_usage outside = usages_outside(new_state, r->desc.usage); outside != rs::resource_usage::undefined)
        warn_(fmt::format("barrier: resource {} moved into state {}, outside its usages {}", resource,
                          usage_name(new_state), usage_name(r->desc.usage)));
    r->state = new_state;
}

void resource_store::copy(uint64_t source, uint32_t source_subresource, const rs::subresource_box *source_box,
                          uint64_t dest, uint32_t dest_subresource, const rs::subresource_box *dest_box) {
    stored_resource *src = resource_for("copy_texture_region", source, source_subresource);
    // Both lookups run, so an unknown source and an unknown destination are each reported.
    stored_resource *dst = resource_for("copy_texture_region", dest, dest_subresource);
    if (!src || !dst)
        return;
    // Only a differing texel size stops a region copy here; the usage and state checks below warn
    // but the copy still goes ahead.
    const uint32_t texel = rs::format_texel_size(src->desc.texture.format);
    if (texel != rs::format_texel_size(dst->desc.texture.format)) {
        warn_(fmt::format("copy_texture_region: formats of {} and {} differ in texel size", source, dest));
        return;
    }
    // A resource made without the usage cannot be in its state either: one
    // report says all.
    if (!has_usage(src->desc.usage, rs::resource_usage::copy_source))
        warn_(fmt::format("copy_texture_region: source {} was made without copy_source usage", source));
    else if (!state_allows(src->state, rs::resource_usage::copy_source))
        warn_(fmt::format("copy_texture_region: source {} is in state {}, not copy_source", source, usage_name(src->state)));
    if (!has_usage(dst->desc.usage, rs::resource_usage::copy_dest))
        warn_(fmt::format("copy_texture_region: destination {} was made without copy_dest usage", dest));
    else if (!state_allows(dst->state, rs::resource_usage::copy_dest))
        warn_(fmt::format("copy_texture_region: destination {} is in state {}, not copy_dest", dest, usage_name(dst->state)));

    // Extents are those of each side's own level, so a whole copy between different levels is
    // refused by the size check unless the sizes happen to match.
    const uint32_t sw = src->width_of(source_subresource), sh = src->height_of(source_subresource);
    const uint32_t dw = dst->width_of(dest_subresource), dh = dst->height_of(dest_subresource);
    // A missing box means the whole subresource. Whole-to-whole copies need equal sizes and
    // compatible formats; a destination box with no source box stretches the whole source into it.
    const rs::subresource_box from = source_box ? *source_box : rs::subresource_box{0, 0, 0, int32_t(sw), int32_t(sh), 1};
    rs::subresource_box to = dest_box ? *dest_box : rs::subresource_box{0, 0, 0, int32_t(dw), int32_t(dh), 1};
    if (!source_box && !dest_box && (sw != dw || sh != dh)) {
        warn_(fmt::format("copy_texture_region: whole-subresource copy between sizes {}x{} and {}x{}", sw, sh, dw, dh));
        return;
    }
    if (!source_box && !dest_box && !copy_compatible(src->desc.texture.format, dst->desc.texture.format)) {
        warn_(fmt::format("copy_texture_region: whole-subresource copy between formats {} and {}",
                          format_name(src->desc.texture.format), format_name(dst->desc.texture.format)));
        return;
    }
    if (source_box && !dest_box)   // only the offset is implied: the region keeps its size at (0,0)
        to = {0, 0, 0, from.right - from.left, from.bottom - from.top, 1};
    if (!box_inside(from, sw, sh) || !box_inside(to, dw, dh)) {
        warn_(fmt::format("copy_texture_region: box {} of {} or {} of {} is outside its subresource", box_text(from),
                          source, box_text(to), dest));
        return;
    }

    // Both widths and heights are positive here, since box_inside required left < right and top <
    // bottom.
    const uint32_t fw = uint32_t(from.right - from.left), fh = uint32_t(from.bottom - from.top);
    const uint32_t tw = uint32_t(to.right - to.left), th = uint32_t(to.bottom - to.top);
    // Copy through a temporary so a copy within one subresource reads the old texels.
    const std::vector<uint8_t> source_texels = src->subresources[source_subresource];
    const uint32_t src_row = src->row_pitch_of(source_subresource), dst_row = dst->row_pitch_of(dest_subresource);
    uint8_t *out = dst->subresources[dest_subresource].data();
    for (uint32_t y = 0; y < th; ++y) {
        // Differing box sizes scale by nearest point, rounding down: a 4-wide source into an
        // 8-wide destination reads source columns 0,0,1,1,2,2,3,3; equal sizes copy one to one.
        const uint32_t sy = from.top + (fh == th ? y : uint32_t(uint64_t(y) * fh / th));
        for (uint32_t x = 0; x < tw; ++x) {
            const uint32_t sx = from.left + (fw == tw ? x : uint32_t(uint64_t(x) * fw / tw));
            std::memcpy(out + size_t(to.top + y) * dst_row + size_t(to.left + x) * texel,
                        source_texels.data() + size_t(sy) * src_row + size_t(sx) * texel, texel);
        }
    }
}

void resource_store::generate_mipmaps(uint64_t view) {
    const stored_view *v = find_view(view);
    if (!v) {
        warn_(fmt::format("generate_mipmaps: unknown view {}", view));
        return;
    }
    stored_resource *r = find_resource(v->resource);
    if (!r) {
        warn_(fmt::format("generate_mipmaps: view {} names destroyed resource {}", view, v->resource));
        return;
    }
    if (!has_usage(v->usage, rs::resource_usage::shader_resource)) {
        warn_(fmt::format("generate_mipmaps: view {} is a {} view, not a shader resource view", view, usage_name(v->usage)));
        return;
    }
    const rs::format f = r->desc.texture.format;
    if (!is_rgba8(f) && f != rs::format::r32g32b32a32_float) {
        warn_(fmt::format("generate_mipmaps: format {} of resource {} is not rgba8 or rgba32f", uint32_t(f), v->resource));
        return;
    }
    // The flag is checked on the resource after the view's checks, so a valid shader resource view
    // of a texture made without it still changes nothing.
    if ((uint32_t(r->desc.flags) & uint32_t(rs::resource_flags::generate_mipmaps)) == 0) {
        warn_(fmt::format("generate_mipmaps: resource {} was not created with the generate_mipmaps flag", v->resource));
        return;
    }
    const uint32_t levels = r->desc.texture.levels;
    // Only the view's range is filled: each level after the view's first is downsampled from the
    // one above it, so the view's first level is read and stays as it was. Subresources lie layer
    // by layer, at index layer * levels + level.
    for (uint32_t layer = v->desc.texture.first_layer; layer < v->desc.texture.first_layer + v->desc.texture.layer_count; ++layer) {
        for (uint32_t level = v->desc.texture.first_level + 1; level < v->desc.texture.first_level + v->desc.texture.level_count; ++level) {
            const uint32_t above = layer * levels + level - 1, here = above + 1;
            // w and h are the source level's extent; the downsample writes mip_extent of each into
            // the next subresource, which matches that level's stored size.
            const uint32_t w = r->width_of(above), h = r->height_of(above);
            // The three RGBA8 formats share the byte path; rgba32f reinterprets the stored bytes
            // as floats.
            if (is_rgba8(f))
                downsample_rgba8(r->subresources[above].data(), w, h, r->subresources[here].data());
            else
                downsample_rgba32f(reinterpret_cast<const float *>(r->subresources[above].data()), w, h,
                                   reinterpret_cast<float *>(r->subresources[here].data()));
        }
    }
}

// Host-owned resources are left out, so the count tells only what plug-ins still hold.
size_t resource_store::live_resources() const {
    size_t count = 0;
    for (const auto &[handle, r] : resources_)
        count += r.host_owned ? 0 : 1;
    return count;
}

// Host-owned views are left out in the same way.
size_t resource_store::live_views() const {
    size_t count = 0;
    for (const auto &[handle, v] : views_)
        count += v.host_owned ? 0 : 1;
    return count;
}

// One line per resource for diagnostics; an unknown handle yields "resource N absent" rather than
// failing, and host-owned resources end in " host".
std::string resource_store::describe_resource(uint64_t handle) const {
    const stored_resource *r = find_resource(handle);
    if (!r)
        return fmt::format("resource {} absent", handle);
    const auto &t = r->desc.texture;
    return fmt::format("resource {} texture_2d {}x{} levels={} layers={} format={} heap={} usage={} state={}{}", handle,
                       t.width, t.height, t.levels, t.depth_or_layers, format_name(t.format), heap_name(r->desc.heap),
                       usage_name(r->desc.usage), usage_name(r->state), r->host_owned ? " host" : "");
}

std::string resource_store::describe_view(uint64_t handle) const {
    const stored_view *v = find_view(handle);
    if (!v)
        return fmt::format("view {} absent", handle);
    return fmt::format("view {} resource={} format={} levels={}+{} layers={}+{} usage={}{}", handle, v->resource,
                       format_name(v->desc.format), v->desc.texture.first_level, v->desc.texture.level_count,
                       v->desc.texture.first_layer, v->desc.texture.layer_count, usage_name(v->usage),
                       v->host_owned ? " host" : "");
}

// Names each known bit in table order, joined by "|", and appends any bits no entry names as one
// hex number; a value with no bits at all gives undefined.
std::string usage_name(rs::resource_usage usage) {
    static const std::pair<rs::resource_usage, const char *> names[] = {
        {rs::resource_usage::shader_resource, "shader_resource"}, {rs::resource_usage::render_target, "render_target"},
        {rs::resource_usage::unordered_access, "unordered_access"}, {rs::resource_usage::copy_dest, "copy_dest"},
        {rs::resource_usage::copy_source, "copy_source"}, {rs::resource_usage::general, "general"}};
    std::string text;
    uint32_t rest = uint32_t(usage);
    for (const auto &[bit, name] : names) {
        if (rest & uint32_t(bit)) {
            text += text.empty() ? "" : "|";
            text += name;
            // Clearing each named bit keeps it out of the hex remainder.
            rest &= ~uint32_t(bit);
        }
    }
    if (rest)
        text += fmt::format("{}0x{:x}", text.empty() ? "" : "|", rest);
    return text.empty() ? "undefined" : text;
}

const char *heap_name(rs::memory_heap heap) {
    switch (heap) {
    case rs::memory_heap::gpu_only:   return "gpu_only";
    case rs::memory_heap::cpu_to_gpu: return "cpu_to_gpu";
    case rs::memory_heap::gpu_to_cpu: return "gpu_to_cpu";
    case rs::memory_heap::cpu_only:   return "cpu_only";
    // Every other value prints as unknown.
    default:                          return "unknown";
    }
}

} // namespace hostsim
