// End to end under Windows: the LUT manager in the simulator reads a LUT
// image whose file name is outside ASCII. The plug-in names it in the ANSI
// code page (the hash a preset stores is of those bytes) and decodes it
// through that narrow path, so the name must survive both conversions.
#include "file_name_hash.hpp"
#include "hostsim_runner.hpp"
#include "script_output.hpp"
#include "sample_luts.hpp"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <sstream>

using namespace luts;

namespace {

namespace looks = sample_luts;

// The name in the process's ANSI code page, when that code page can spell it.
std::optional<std::string> ansi_text(const std::wstring &wide) {
    char narrow[64] = {};
    BOOL lossy = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), narrow,
                                           sizeof(narrow), nullptr, &lossy);
    if (length <= 0 || lossy)
        return std::nullopt;
    return std::string(narrow, size_t(length));
}

TEST(windows_e2e, a_lut_named_outside_ascii_is_listed_selected_and_decoded) {
    const std::wstring name = L"Caf\u00E9 Cr\u00E8me.png";
    const std::optional<std::string> narrow_name = ansi_text(name);
    if (!narrow_name)
        GTEST_SKIP() << "code page " << GetACP() << " cannot spell the name";

    hostsim_test::temp_folder base("mosaik_ansi");
    std::filesystem::create_directories(base.path() / "LUTs");
    const looks::colour_transform rows[] = {looks::warm, looks::cold};
    ASSERT_TRUE(looks::write_file(base.path() / "LUTs" / name, looks::encode_png(looks::make_atlas(16, rows, 4))));

    const uint64_t hash = file_name_hash(*narrow_name);
    std::ostringstream preset;
    preset << "[Tarnwick_MOSAIK.fx]\nMOSAIK_SOURCE_ATLAS=" << uint32_t(hash) << "," << uint32_t(hash >> 32)
           << "\nMOSAIK_ATLAS_IDX=1\nMOSAIK_ATLAS_TILE_SIZE=16\nMOSAIK_ATLAS_TILE_AMT=16\n";
    const std::string preset_file = base.write("preset.ini", preset.str());

    const auto result = hostsim_test::run_script("base-path " + base.path().string() +
                                                 "\n" +
                                                 hostsim_test::load_module_on_runtime(hostsim_test::mosaik_module,
                                                                                      "Tarnwick_MOSAIK.fx") +
                                                 "frame\n"
                                                 "preset " + preset_file + "\nframe\nlog\nbinding TARN_MOSAIK\n");
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    EXPECT_TRUE(result.has_line("info|1 LUTs found.")) << result.output;
    EXPECT_TRUE(result.has_line("info|LUT specified in preset found.")) << result.output;
    EXPECT_TRUE(result.lines_starting_with("warning|").empty()) << result.output;
    EXPECT_TRUE(result.lines_starting_with("error|").empty()) << result.output;
    // The atlas was decoded from its narrow path and bound as a texture.
    const auto binding = result.lines_starting_with("TARN_MOSAIK=");
    ASSERT_EQ(binding.size(), 1u) << result.output;
    EXPECT_NE(binding[0], "TARN_MOSAIK=0");
}

} // namespace
