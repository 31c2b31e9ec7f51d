/*
 * Exercises resource_store, the simulator's CPU-side model of textures and views, and its mip
 * helpers. The fixture hands the store a handle counter and a warning sink, so handles are 1, 2, 3
 * in creation order and warning texts can be matched exactly. Tests cover creation with initial
 * data, barriers, which record a state and warn on a mismatch, copies with boxes, box updates,
 * mapping, mipmap generation through a view, and live counts. Misuse of the store warns rather
 * than fails, except where a test expects a refusal, which returns 0 or false.
 */
#include "mipmaps.hpp"
#include "resource_store.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace hostsim;

namespace {

// A store with its warnings collected, and helpers for small RGBA8 textures.
struct resource_store_ops : ::testing::Test {
    uint64_t last = 0;
    std::vector<std::string> warnings;
    // Handles start at 1 in creation order, which is why the expected warnings name resources 1
    // and 2.
    resource_store store{[this] { return ++last; }, [this](const std::string &w) { warnings.push_back(w); }};

    // Every texture allows shader, copy-source and copy-dest use. Pixels fill level 0 only, with a
    // tight row pitch of width times texel size. Empty pixels pass no initial data, and the levels
    // then start zero-filled. Returns 0 when the store refuses the description.
    uint64_t texture(uint32_t width, uint32_t height, rs::memory_heap heap, rs::resource_usage state,
                     const std::vector<uint8_t> &pixels = {}, uint16_t levels = 1,
                     rs::resource_flags flags = rs::resource_flags::none, rs::format format = rs::format::r8g8b8a8_unorm) {
        const rs::resource_desc desc(width, height, 1, levels, format, 1, heap,
                                     rs::resource_usage::shader_resource | rs::resource_usage::copy_dest |
                                         rs::resource_usage::copy_source, flags);
        rs::subresource_data data{const_cast<uint8_t *>(pixels.data()), width * rs::format_texel_size(format), 0};
        std::vector<rs::subresource_data> initial(levels);
        initial[0] = data;
        return store.create_resource(desc, pixels.empty() ? nullptr : initial.data(), state);
    }
    const std::vector<uint8_t> &level(uint64_t resource, uint32_t subresource) {
        return store.find_resource(resource)->subresources[subresource];
    }
    bool warned(const std::string &part) const {
        for (const std::string &w : warnings)
            if (w.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Byte i holds i mod 256, so texel n starts at byte 4n. For example, texel (1,1) of a 4-wide
// texture is texel 5, bytes 20 to 23.
std::vector<uint8_t> numbered_pixels(uint32_t count) {
    std::vector<uint8_t> pixels(count * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i);
    return pixels;
}

} // namespace

TEST_F(resource_store_ops, read_back_through_a_staging_copy_and_map) {
    const std::vector<uint8_t> pixels = numbered_pixels(4 * 2);
    const uint64_t source = texture(4, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource, pixels);
    const uint64_t staging = texture(4, 2, rs::memory_heap::gpu_to_cpu, rs::resource_usage::copy_dest);
    EXPECT_EQ(level(staging, 0), std::vector<uint8_t>(32, 0)) << "new textures start zero-filled";

    store.barrier(source, rs::resource_usage::shader_resource, rs::resource_usage::copy_source);
    store.copy(source, 0, nullptr, staging, 0, nullptr);
    store.barrier(source, rs::resource_usage::copy_source, rs::resource_usage::shader_resource);

    rs::subresource_data mapped;
    ASSERT_TRUE(store.map(staging, 0, nullptr, rs::map_access::read_only, &mapped));
    // The mapped rows are tightly packed: 4 texels of 4 bytes each.
    EXPECT_EQ(mapped.row_pitch, 16u);
    EXPECT_EQ(std::memcmp(mapped.data, pixels.data(), pixels.size()), 0);
    EXPECT_FALSE(store.map(staging, 0, nullptr, rs::map_access::read_only, &mapped)) << "already mapped";
    store.unmap(staging, 0);
    // The warning names resource 2, the staging texture, which was the second handle created.
    EXPECT_EQ(warnings, std::vector<std::string>{"map_texture_region: subresource 0 of resource 2 is already mapped"});

    warnings.clear();
    EXPECT_FALSE(store.map(source, 0, nullptr, rs::map_access::read_only, &mapped)) << "GPU-only memory";
    EXPECT_EQ(mapped.data, nullptr);
    EXPECT_TRUE(warned("heap gpu_only"));
}

TEST_F(resource_store_ops, copy_regions_with_boxes_and_refuse_boxes_outside) {
    const uint64_t source = texture(4, 4, rs::memory_heap::gpu_only, rs::resource_usage::copy_source, numbered_pixels(16));
    const uint64_t dest = texture(4, 4, rs::memory_heap::gpu_only, rs::resource_usage::copy_dest);

    // Texel (1,1) of the source to (3,2) of the destination.
    const rs::subresource_box from{1, 1, 0, 2, 2, 1}, to{3, 2, 0, 4, 3, 1};
    // Boxes are left, top, front, right, bottom, back, so each box here covers one texel.
    // Destination texel (3,2) starts at byte (2*4+3)*4 = 44.
    store.copy(source, 0, &from, dest, 0, &to);
    const std::vector<uint8_t> &out = level(dest, 0);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + (2 * 4 + 3) * 4, out.begin() + (2 * 4 + 3) * 4 + 4),
              (std::vector<uint8_t>{20, 21, 22, 23}));
    // 64 destination bytes minus the 4 written leaves 60 zeros.
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 60) << "only the one texel is written";

    // A destination box of another size scales: 2x2 source block onto 4x4.
    const rs::subresource_box block{0, 0, 0, 2, 2, 1}, whole{0, 0, 0, 4, 4, 1};
    store.copy(source, 0, &block, dest, 0, &whole);
    // Each source texel covers a 2x2 block, so destination (3,3) samples source (1,1), whose red
    // byte is 20.
    EXPECT_EQ(level(dest, 0)[(3 * 4 + 3) * 4], 20) << "bottom-right comes from source texel (1,1)";

    // Right edge 5 is past width 4.
    const rs::subresource_box outside{3, 3, 0, 5, 4, 1};
    store.copy(source, 0, &outside, dest, 0, nullptr);
    EXPECT_TRUE(warned("is outside its subresource"));

    const uint64_t small = texture(2, 2, rs::memory_heap::gpu_only, rs::resource_usage::copy_dest);
    store.copy(source, 0, nullptr, small, 0, nullptr);
    EXPECT_TRUE(warned("whole-subresource copy between sizes 4x4 and 2x2"));
}

TEST_F(resource_store_ops, barriers_and_copies_warn_about_states) {
    const uint64_t a = texture(2, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource);
    const uint64_t b = texture(2, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource);
    store.barrier(a, rs::resource_usage::shader_resource, rs::resource_usage::copy_dest);
    EXPECT_TRUE(warnings.empty());
    // The texture is already in copy_dest, so naming shader_resource as the old state warns.
    store.barrier(a, rs::resource_usage::shader_resource, rs::resource_usage::copy_source);
    EXPECT_EQ(warnings, std::vector<std::string>{"barrier: resource 1 is in state copy_dest, not shader_resource"});
    EXPECT_EQ(store.find_resource(a)->state, rs::resource_usage::copy_source) << "the barrier still applies";

    warnings.clear();
    // The source is in copy_source after that barrier, so only the destination warns.
    store.copy(a, 0, nullptr, b, 0, nullptr);
    EXPECT_EQ(warnings, std::vector<std::string>{"copy_texture_region: destination 2 is in state shader_resource, not copy_dest"});
}

TEST_F(resource_store_ops, update_writes_a_box_with_the_callers_row_pitch) {
    const uint64_t t = texture(4, 2, rs::memory_heap::gpu_only, rs::resource_usage::copy_dest);
    // Two texels per row, rows 12 bytes apart in the caller's memory.
    const uint8_t data[] = {1, 1, 1, 1, 2, 2, 2, 2, 9, 9, 9, 9, 3, 3, 3, 3, 4, 4, 4, 4};
    // Columns 2 and 3 of both rows. In the caller's data the third texel (9s) is row padding and
    // is skipped.
    const rs::subresource_box box{2, 0, 0, 4, 2, 1};
    store.update({const_cast<uint8_t *>(data), 12, 0}, t, 0, &box);
    const std::vector<uint8_t> &out = level(t, 0);
    EXPECT_EQ(out[8], 1);
    EXPECT_EQ(out[12], 2);
    // The destination row pitch is 16, so row 1 starts at byte 16.
    EXPECT_EQ(out[16 + 8], 3);
    EXPECT_EQ(out[16 + 12], 4);
    EXPECT_EQ(out[0], 0);

    store.update({const_cast<uint8_t *>(data), 4, 0}, t, 0, &box);
    // A 2-texel box row needs 8 bytes, more than the pitch of 4.
    EXPECT_TRUE(warned("row pitch 4 below 8"));
}

TEST_F(resource_store_ops, generate_mipmaps_box_filters_every_level_of_the_view) {
    // 4x2 RGBA8: level 1 is 2x1, level 2 is 1x1.
    std::vector<uint8_t> pixels(4 * 2 * 4);
    // Row 0 holds red 0, 40, 100, 200 and row 1 holds 80, 120, 0, 3.
    const uint8_t reds[8] = {0, 40, 100, 200, 80, 120, 0, 3};
    for (int i = 0; i < 8; ++i)
        pixels[i * 4] = reds[i];
    const uint64_t t = texture(4, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource, pixels, 3,
                               rs::resource_flags::generate_mipmaps);
    const uint64_t view = store.create_view(t, rs::resource_usage::shader_resource,
                                            {rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, UINT32_MAX, 0, 1});
    ASSERT_NE(view, 0u);
    store.generate_mipmaps(view);
    // Each texel is the rounded mean of its 2x2 block: (0+40+80+120+2)/4 = 60.
    EXPECT_EQ(level(t, 1)[0], (0 + 40 + 80 + 120 + 2) / 4);
    EXPECT_EQ(level(t, 1)[4], (100 + 200 + 0 + 3 + 2) / 4);
    // Level 1 is only one row (60, 76), so that row is counted twice: (60+76+60+76+2)/4 = 68.
    EXPECT_EQ(level(t, 2)[0], (60 + 76 + 60 + 76 + 2) / 4);
    EXPECT_TRUE(warnings.empty());

    // Float textures average exactly.
    std::vector<float> floats(2 * 2 * 4);
    for (int i = 0; i < 4; ++i)
        floats[i * 4 + 1] = float(i) * 0.5f;
    std::vector<uint8_t> float_bytes(floats.size() * 4);
    std::memcpy(float_bytes.data(), floats.data(), float_bytes.size());
    const uint64_t f = texture(2, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource, float_bytes, 2,
                               rs::resource_flags::generate_mipmaps, rs::format::r32g32b32a32_float);
    store.generate_mipmaps(store.create_view(f, rs::resource_usage::shader_resource,
                                             {rs::resource_view_type::texture_2d, rs::format::r32g32b32a32_float, 0, 2, 0, 1}));
    float green = 0;
    std::memcpy(&green, level(f, 1).data() + 4, 4);
    // The green values 0, 0.5, 1 and 1.5 average to 3/4 with no rounding. Byte 4 is the green
    // channel of the single level-1 texel.
    EXPECT_FLOAT_EQ(green, 0.75f);

    // Without the flag the request is refused and the levels stay as they were.
    const uint64_t plain = texture(4, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource, pixels, 3);
    store.generate_mipmaps(store.create_view(plain, rs::resource_usage::shader_resource,
                                             {rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, UINT32_MAX, 0, 1}));
    EXPECT_TRUE(warned("not created with the generate_mipmaps flag"));
    // Level 1 got no initial data, so it stays zero-filled.
    EXPECT_EQ(level(plain, 1)[0], 0);
}

TEST_F(resource_store_ops, unsupported_descriptions_are_refused) {
    EXPECT_EQ(texture(0, 4, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource), 0u);
    EXPECT_EQ(texture(20000, 4, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource), 0u);
    // A full chain for 1x8 is 8, 4, 2, 1.
    EXPECT_EQ(texture(1, 8, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource, {}, 5), 0u)
        << "1x8 has 4 levels";
    EXPECT_EQ(texture(4, 4, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource, {}, 1,
                      rs::resource_flags::none, rs::format::unknown), 0u);
    // Each refused description gives exactly one warning.
    EXPECT_EQ(warnings.size(), 4u);
    EXPECT_EQ(store.create_view(99, rs::resource_usage::shader_resource, {}), 0u);
    EXPECT_EQ(store.live_resources(), 0u);
}

TEST_F(resource_store_ops, live_counts_leave_out_host_objects) {
    const uint64_t mine = texture(2, 2, rs::memory_heap::gpu_only, rs::resource_usage::shader_resource);
    const rs::resource_desc desc(2, 2, 1, 1, rs::format::r8g8b8a8_unorm, 1, rs::memory_heap::gpu_only,
                                 rs::resource_usage::shader_resource);
    // The trailing true marks a host object, which is left out of the live count.
    store.create_resource(desc, nullptr, rs::resource_usage::shader_resource, true);
    store.create_view(mine, rs::resource_usage::shader_resource,
                      {rs::resource_view_type::texture_2d, rs::format::r8g8b8a8_unorm, 0, 1, 0, 1});
    EXPECT_EQ(store.live_resources(), 1u);
    EXPECT_EQ(store.live_views(), 1u);
    store.destroy_resource(mine);
    EXPECT_TRUE(warned("still has view"));
}

TEST(mipmaps, chain_length_and_extents) {
    EXPECT_EQ(full_mip_chain(512, 512), 10u);
    // The longer side decides the chain: 512 halves down to 1 in 10 levels.
    EXPECT_EQ(full_mip_chain(512, 256), 10u);
    EXPECT_EQ(full_mip_chain(1, 1), 1u);
    EXPECT_EQ(mip_extent(5, 1), 2u);
    // Halving never goes below 1: 1 >> 3 is clamped to 1.
    EXPECT_EQ(mip_extent(1, 3), 1u);
}
