// Message formatting with "{}" placeholders, as the log texts use them
// ("init_runtime {}"). Each "{}" takes the next argument: integers and enums
// in decimal, floats in their shortest exact form, bools as true/false, text
// as is. A "{}" without an argument stays in the text; surplus arguments are
// ignored, so a wrong count shows up in the log instead of failing.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace addon {

class format_argument {
public:
    template <std::signed_integral T>
    format_argument(T value) : kind_(kind::signed_integer), signed_(value) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    format_argument(T value) : kind_(kind::unsigned_integer), unsigned_(value) {}
    template <typename T>
        requires std::is_enum_v<T>
    format_argument(T value) : format_argument(std::underlying_type_t<T>(value)) {}
    format_argument(bool value) : kind_(kind::boolean), unsigned_(value ? 1 : 0) {}
    format_argument(float value) : kind_(kind::single_float), single_(value) {}
    format_argument(double value) : kind_(kind::double_float), double_(value) {}
    format_argument(const char *value) : kind_(kind::text), text_(value ? value : "(null)") {}
    format_argument(std::string_view value) : kind_(kind::text), text_(value) {}
    format_argument(const std::string &value) : kind_(kind::text), text_(value) {}

    void append_to(std::string &out) const;

private:
    enum class kind { signed_integer, unsigned_integer, boolean, single_float, double_float, text };
    kind kind_;
    union {
        int64_t signed_;
        uint64_t unsigned_;
        float single_;
        double double_;
    };
    std::string_view text_;
};

std::string format_message_list(std::string_view pattern, std::initializer_list<format_argument> arguments);

template <typename... Arguments>
std::string format_message(std::string_view pattern, const Arguments &...arguments) {
    return format_message_list(pattern, {format_argument(arguments)...});
}

} // namespace addon
