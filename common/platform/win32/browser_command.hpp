// The command line that opens a web address in the user's browser through the
// command shell: cmd.exe /c start "" "<address>". The shell parses that line,
// so an address may only hold characters that stay inert inside its quotes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The longest command line built, in bytes without the terminating NUL: the
// line has always been formatted into a 512-byte buffer.
inline constexpr size_t browser_command_limit = 511;

// The command line for an http or https address, or nothing when the address
// is refused: another scheme (start would run a program or open a file),
// characters the shell would act on even inside double quotes (" % ! ^),
// redirection or grouping characters, spaces, control or non-ASCII bytes, or
// a line longer than browser_command_limit.
std::optional<std::string> browser_command_line(std::string_view address);

} // namespace platform
