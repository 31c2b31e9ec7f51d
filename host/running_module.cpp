/*
 * Each scope saves the thread's innermost module name and installs its own, and its destructor
 * restores the saved one, so scopes must nest.
 */
#include "running_module.hpp"

namespace hostsim {
namespace {

thread_local const std::string *innermost = nullptr;

} // namespace

running_module::running_module(const std::string &name) : previous_(innermost) {
    innermost = &name;
}

running_module::~running_module() {
    innermost = previous_;
}

std::string running_module::current() {
    return innermost && !innermost->empty() ? *innermost : std::string("unknown module");
}

} // namespace hostsim
