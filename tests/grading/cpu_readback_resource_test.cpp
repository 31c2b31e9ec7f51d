// The histogram read-back against an in-process device whose new textures
// hold garbage (0xCD), as undefined GPU memory may: the staging ring must
// start cleared, lag two frames, and keep its last data when a frame's copy
// cannot be made.
#include "cpu_readback_resource.hpp"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "fake_host.hpp"
#include "preset_variable.hpp"

using namespace addon;
using namespace grading;

namespace {

// 256 texels of four 32-bit floats, so a mapped copy yields 256 × 4 = 1024 floats, the size the
// first test checks. The heap is readable by the CPU, and the usage allows copies in both
// directions.
const rs::resource_desc histogram_desc(256, 1, 1, 1, rs::format::r32g32b32a32_float, 1, rs::memory_heap::gpu_to_cpu,
                                       rs::resource_usage::copy_dest | rs::resource_usage::copy_source);

// Declares the effect's histogram texture and keeps its view handle, so render_frame can write the
// device-side bytes that the next update copies.
class readback : public testing::Test {
protected:
    readback() {
        effect.declare_texture("API_TEX_HISTOGRAM_TITLE", 256, 1, rs::format::r32g32b32a32_float);
        source = effect.find_texture("API_TEX_HISTOGRAM_TITLE")->view;
    }

    // The effect's histogram for frame n: every float n.
    void render_frame(float n) {
        auto &bytes = device.textures.at(source).bytes;
        // Writes n into every 4-byte slot. memcpy copies the float's bits into the byte buffer.
        for (size_t i = 0; i < bytes.size() / 4; ++i)
            std::memcpy(bytes.data() + 4 * i, &n, 4);
    }

    static bool all_equal(const std::vector<float> &data, float value) {
        return std::all_of(data.begin(), data.end(), [&](float v) { return v == value; });
    }

    fakes::device device;
    // Built from device, so device must be declared, and therefore constructed, before it.
    fakes::effect_runtime effect{device, kelvane_effect_file};
    uint64_t source = 0;
};

// With the two-frame lag, update n shows frame n−2. The first two updates show the cleared staging
// ring, not the device's garbage fill; for example, update 3 shows 1.0.
TEST_F(readback, starts_cleared_and_lags_two_frames) {
    cpu_readback_resource readback(&device, histogram_desc, "API_TEX_HISTOGRAM_TITLE");
    ASSERT_TRUE(readback.valid);
    ASSERT_EQ(readback.data.size(), 1024u);

    const float expected[] = {0, 0, 1, 2, 3, 4};   // what update n shows of frames 1, 2, ...
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        render_frame(float(frame));
        readback.update(&effect);
        EXPECT_TRUE(all_equal(readback.data, expected[frame - 1])) << readback.data[0];
    }
    // Six updates with two barriers each makes 12, so each update records exactly one copy.
    EXPECT_EQ(device.queue.list.barriers, 12u);   // two per copy
}

// Each case breaks one step of a frame. data starts at 0.5, so reading a staging texture, which
// starts cleared, would show 0 and fail the check.
TEST_F(readback, frames_that_cannot_be_copied_keep_the_last_data) {
    const struct {
        const char *what;
        void (*break_frame)(fakes::device &, fakes::effect_runtime &);
    } cases[] = {
        {"texture missing", [](fakes::device &, fakes::effect_runtime &e) { e.textures.clear(); }},
        {"texture unbound", [](fakes::device &, fakes::effect_runtime &e) { e.textures[0].view = 0; }},
        {"resource gone", [](fakes::device &d, fakes::effect_runtime &e) { d.textures.erase(e.textures[0].view); }},
        {"map fails", [](fakes::device &d, fakes::effect_runtime &) { d.fail_maps = true; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Local device and effect shadow the fixture's, so each case starts unbroken.
        fakes::device device;
        fakes::effect_runtime effect{device, kelvane_effect_file};
        effect.declare_texture("API_TEX_HISTOGRAM_TITLE", 256, 1, rs::format::r32g32b32a32_float);
        cpu_readback_resource readback(&device, histogram_desc, "API_TEX_HISTOGRAM_TITLE");
        std::fill(readback.data.begin(), readback.data.end(), 0.5f);

        c.break_frame(device, effect);
        readback.update(&effect);
        readback.update(&effect);
        EXPECT_TRUE(all_equal(readback.data, 0.5f));
    }
}

// Staging creation fails part way. The resource reports invalid, update returns before any texture
// lookup, and data keeps its zeros.
TEST_F(readback, failed_staging_creation_disables_updates) {
    device.fail_creation_at = device.creations + 2;   // the second staging texture
    {
        cpu_readback_resource readback(&device, histogram_desc, "API_TEX_HISTOGRAM_TITLE");
        EXPECT_FALSE(readback.valid);
        render_frame(1);
        for (int frame = 0; frame < 3; ++frame)
            readback.update(&effect);
        EXPECT_EQ(effect.texture_lookups, 0u);
        EXPECT_TRUE(all_equal(readback.data, 0.0f));
    }
    EXPECT_EQ(device.destroyed, 2u);   // the two that were made
}

} // namespace
