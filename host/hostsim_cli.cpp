// The hostsim command line: trace, script and demo. Lives in the simulator
// library (exported as hostsim_main) so the program is a one-line main and
// everything else stays hidden inside the library.
//
// Exit status: 0 success; 1 a command, script or load failed; 2 bad usage or
// an unreadable script; 3 the run itself went through but a plug-in breached
// the host contract (misuse lines), or the count a script expected differs.
#include "os.hpp"
#include "script_runner.hpp"
#include "host/export.hpp"
#include "simulator.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#define HOST_EXPORT extern "C" MODULE_EXPORT

namespace hostsim {
namespace {

constexpr const char *usage =
    "usage: hostsim trace MODULE...\n"
    "       hostsim script FILE|- [NAME=VALUE]...\n"
    "       hostsim demo OUTDIR\n";

constexpr int misuse_status = 3;

// Loads the modules, unloads them newest first, then prints each module's
// strings and every host export called on the way.
int run_trace(simulator &host, const std::vector<std::string> &paths) {
    std::vector<loaded_addon *> loaded;
    std::vector<std::string> failed;
    std::string header;
    for (const std::string &path : paths) {
        std::string error;
        loaded_addon *addon = host.addons.load(path, &error);
        if (!addon) {
            failed.push_back(path + ": " + error);
            continue;
        }
        header += "NAME: " + addon->name + "\nDESCRIPTION: " + addon->description + "\nAUTHOR: " + addon->author + "\n";
        loaded.push_back(addon);
    }
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        host.addons.unload(*it);

    std::cout << header;
    for (const std::string &line : host.log.export_calls())
        std::cout << line << '\n';
    for (const std::string &path : failed)
        std::cout << "load failed " << path << '\n';
    return failed.empty() ? 0 : 1;
}

void define_standard_variables(script_runner &runner) {
    const std::filesystem::path program = os::executable_path();
    // The program sits in <build>/bin; the modules in <build>/addons.
    runner.define("ADDONS", (program.parent_path().parent_path() / "addons").string());
    runner.define("SOURCE", HOSTSIM_SOURCE_DIR);
}

// Ends a run after the host was torn down (unloading counts too): prints the
// misuse lines not shown yet and turns them into the exit status.
int finish_run(simulator &host, int status, std::optional<size_t> expected_misuse) {
    for (const std::string &line : host.log.take_misuse())
        std::cout << line << '\n';
    const size_t count = host.log.misuse_count();
    if (expected_misuse && count != *expected_misuse) {
        std::cout << "expected " << *expected_misuse << " misuse lines, got " << count << '\n';
        return status != 0 ? status : misuse_status;
    }
    if (!expected_misuse && count != 0) {
        std::cout << count << " misuse line" << (count == 1 ? "" : "s") << ": a plug-in breached the host contract\n";
        return status != 0 ? status : misuse_status;
    }
    return status;
}

int run_script(simulator &host, const std::string &file, const std::vector<std::string> &definitions,
               std::optional<size_t> &expected_misuse) {
    script_runner runner(host, std::cout);
    define_standard_variables(runner);
    for (const std::string &definition : definitions) {
        const size_t equals = definition.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cout << "bad variable definition \"" << definition << "\" (expected NAME=VALUE)\n";
            return 2;
        }
        runner.define(definition.substr(0, equals), definition.substr(equals + 1));
    }
    std::ifstream in;
    if (file != "-") {
        in.open(file);
        if (!in) {
            std::cout << "cannot open script " << file << '\n';
            return 2;
        }
    }
    const int status = runner.run(file == "-" ? std::cin : in);
    expected_misuse = runner.expected_misuse();
    return status;
}

int run_demo(simulator &host, const std::string &out_dir) {
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::cout << "cannot create " << out_dir << ": " << error.message() << '\n';
        return 2;
    }
    script_runner runner(host, std::cout);
    define_standard_variables(runner);
    runner.define("OUT", out_dir);
    const std::string script = std::string(HOSTSIM_SOURCE_DIR) + "/host/demo/demo.hostsim";
    std::ifstream in(script);
    if (!in) {
        std::cout << "cannot open the demo script " << script << '\n';
        return 2;
    }
    return runner.run(in);
}

int run(int argc, char **argv) {
    os::use_binary_standard_output();
    const std::vector<std::string> words(argv + 1, argv + argc);
    simulator &host = simulator::instance();
    int status = 2;
    std::optional<size_t> expected_misuse;
    if (words.size() >= 2 && words[0] == "trace")
        status = run_trace(host, {words.begin() + 1, words.end()});
    else if (words.size() >= 2 && words[0] == "script")
        status = run_script(host, words[1], {words.begin() + 2, words.end()}, expected_misuse);
    else if (words.size() == 2 && words[0] == "demo")
        status = run_demo(host, words[1]);
    else
        std::cout << usage;
    // Tear down while the modules are still loaded and the program is intact.
    host.shutdown();
    status = finish_run(host, status, expected_misuse);
    std::cout.flush();
    return status;
}

} // namespace
} // namespace hostsim

HOST_EXPORT int hostsim_main(int argc, char **argv) {
    try {
        return hostsim::run(argc, argv);
    } catch (const std::exception &e) {
        std::cout << "hostsim: " << e.what() << '\n';
        return 2;
    }
}
