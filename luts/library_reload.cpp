/*
 * Rebuilds the process-wide library on a reload, all under library_lock. The metadata is read
 * before the folder is collected because collect_luts matches images against that table, and the
 * messages of each step reach the log before the runtime's preset and the favourites are read
 * against the new library.
 */
#include "library_reload.hpp"

#include <mutex>

#include "host_exports.hpp"
#include "lut_log.hpp"
#include "lut_manager_state.hpp"
#include "lut_persistence.hpp"
#include "path_text.hpp"
#include "runtime_data.hpp"

namespace luts {

using namespace addon;

void reload_library(rs::effect_runtime *runtime) {
    const std::optional<std::string> base_path = get_base_path_string();
    if (!base_path || base_path->empty())
        return;
    const std::filesystem::path lut_folder = path_from_narrow_text(*base_path) / "LUTs";
    const std::filesystem::path metadata_file = lut_folder / "LUTs.csv";

    lut_manager_state &state = lut_manager();
    // Released on every way out, exceptions included.
    std::lock_guard lock(state.library_lock);
    lut_messages messages;
    read_lut_metadata(metadata_file, state.metadata, messages);
    log_lut_messages(messages);
    // Emptied after logging, so the metadata messages are not logged a second time with those of
    // the collection.
    messages.clear();
    collect_luts(lut_folder, state.library, state.metadata, messages);
    log_lut_messages(messages);

    // A runtime without a record still gets the library and favourites rebuilt; only its preset
    // read and push are skipped.
    if (runtime_data *data = find_runtime_data(runtime)) {
        read_preset(*data, state.library);
        push_uniforms(*data);
    }
    read_favorites(state);
}

} // namespace luts
