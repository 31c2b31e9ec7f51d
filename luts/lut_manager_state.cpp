#include "lut_manager_state.hpp"

namespace luts {

lut_manager_state &lut_manager() {
    // Thread-safe first use; destroyed when the module is unloaded.
    static lut_manager_state state;
    return state;
}

} // namespace luts
