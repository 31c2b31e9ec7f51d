// The plug-in module carries the built point set as the named resource the
// plug-in loads at start.
#include "platform.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <vector>

TEST(point_set, module_embeds_the_built_set) {
    std::ifstream file(DOF_POINT_SET_FILE, std::ios::binary);
    const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(expected.size(), 393216u);

    void *module = dlopen(DOF_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_EQ(platform::load_resource(module, L"COULOMB_131072_12BPC"), expected);
    dlclose(module);
}
