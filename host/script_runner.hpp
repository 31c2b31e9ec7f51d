// The hostsim script language: one command per line, words separated by
// blanks, double quotes around words with blanks, # starts a comment, and
// ${NAME} expands a variable (see script_tokenizer.hpp). The script stops at
// the first command that fails and reports "line N: <reason>". Breaches of
// the host contract found while a command runs are printed right after it
// ("misuse|NAME|what"). The commands are listed in host/README.md.
#pragma once

#include "simulator.hpp"

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hostsim {

class script_runner {
public:
    script_runner(simulator &host, std::ostream &out);

    void define(const std::string &name, const std::string &value) { variables_[name] = value; }

    // Runs every line; 0 when all commands succeeded, 1 at the first failure.
    int run(std::istream &in);
    // Runs lines until one fails; the failing line's number (error set), or 0.
    int run_lines(std::istream &in, std::string &error);
    // Runs one command given as words; false with a reason when it fails.
    bool execute(const std::vector<std::string> &words, std::string &error);
    // The number of misuse lines the script said it expects (expect-misuse),
    // if it said one.
    std::optional<size_t> expected_misuse() const { return expected_misuse_; }

private:
    using args = std::vector<std::string>;
    struct command {
        const char *name;
        size_t min_args, max_args;
        const char *usage;
        bool (script_runner::*run)(const args &, std::string &);
    };
    static const command commands_[];

    sim_effect_runtime *need_runtime(std::string &error);
    sim_device *need_device(std::string &error);
    bool click_at(float x, float y, int button, std::string &error);
    // The screen point at fractions fx, fy of a named item's box, scrolled
    // into view first (frames run while its windows scroll).
    bool item_point(const std::string &name, float fx, float fy, float &x, float &y, std::string &error);

    bool cmd_base_path(const args &, std::string &);
    bool cmd_config(const args &, std::string &);
    bool cmd_load(const args &, std::string &);
    bool cmd_unload(const args &, std::string &);
    bool cmd_refuse_addons(const args &, std::string &);
    bool cmd_cut_long_text(const args &, std::string &);
    bool cmd_expect_misuse(const args &, std::string &);
    bool cmd_device(const args &, std::string &);
    bool cmd_runtime(const args &, std::string &);
    bool cmd_destroy_runtime(const args &, std::string &);
    bool cmd_destroy_device(const args &, std::string &);
    bool cmd_effects(const args &, std::string &);
    bool cmd_preset(const args &, std::string &);
    bool cmd_save_preset(const args &, std::string &);
    bool cmd_frame(const args &, std::string &);
    bool cmd_overlay(const args &, std::string &);
    bool cmd_uniform(const args &, std::string &);
    bool cmd_set_uniform(const args &, std::string &);
    bool cmd_binding(const args &, std::string &);
    bool cmd_texture(const args &, std::string &);
    bool cmd_technique(const args &, std::string &);
    bool cmd_effects_state(const args &, std::string &);
    bool cmd_log(const args &, std::string &);
    bool cmd_calls(const args &, std::string &);
    bool cmd_gpu_objects(const args &, std::string &);
    bool cmd_resources(const args &, std::string &);
    bool cmd_save_resource(const args &, std::string &);
    bool cmd_resource_floats(const args &, std::string &);
    bool cmd_save_frame(const args &, std::string &);
    bool cmd_screenshot(const args &, std::string &);
    bool cmd_set(const args &, std::string &);
    bool cmd_echo(const args &, std::string &);
    bool cmd_try(const args &, std::string &);
    bool cmd_run(const args &, std::string &);
    bool cmd_mouse(const args &, std::string &);
    bool cmd_mouse_down(const args &, std::string &);
    bool cmd_mouse_up(const args &, std::string &);
    bool cmd_click(const args &, std::string &);
    bool cmd_wheel(const args &, std::string &);
    bool cmd_key(const args &, std::string &);
    bool cmd_type(const args &, std::string &);
    bool cmd_dock(const args &, std::string &);
    bool cmd_click_item(const args &, std::string &);
    bool cmd_drag_item(const args &, std::string &);
    bool cmd_mouse_item(const args &, std::string &);
    bool cmd_items(const args &, std::string &);
    bool cmd_submitted_items(const args &, std::string &);
    bool cmd_window(const args &, std::string &);
    // camera_tools_commands.cpp
    bool cmd_camera_tools(const args &, std::string &);
    bool cmd_scene(const args &, std::string &);

    simulator &host_;
    std::ostream &out_;
    std::map<std::string, std::string> variables_;
    static constexpr int max_run_depth = 16;
    int run_depth_ = 0;
    std::optional<size_t> expected_misuse_;
};

} // namespace hostsim
