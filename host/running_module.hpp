// The add-on whose code the host is running: its entry point, one of its
// event callbacks or overlays, or a callback it handed to a host method.
// Calls a plug-in makes into the host's objects carry no module, so breaches
// found there are attributed to the innermost running module.
//
// Kept per thread: a plug-in thread calling into the host is not "inside" the
// callback the host thread happens to run (its breaches read "unknown module").
#pragma once

#include <string>

namespace hostsim {

class running_module {
public:
    // name: the add-on's NAME; it must outlive the scope.
    explicit running_module(const std::string &name);
    ~running_module();
    running_module(const running_module &) = delete;
    running_module &operator=(const running_module &) = delete;

    // The innermost running module's NAME, or "unknown module".
    static std::string current();

private:
    const std::string *previous_;
};

} // namespace hostsim
