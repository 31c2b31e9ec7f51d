/*
 * Opens the three stream files as inheritable handles and quotes the program and its arguments
 * into one command line, which the child's C runtime splits back into the same words. It then
 * starts the child with CreateProcessW, giving it those handles as its standard streams, and waits
 * for it to exit. Strings go from UTF-8 to UTF-16 for the wide API.
 */
#include "run_process.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>

namespace hostsim_test {
namespace {

std::wstring widen(const std::string &text) {
    if (text.empty())
        return {};
    // The first call only measures the UTF-16 length and the second fills the string; a conversion
    // that fails gives length 0 and an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back: quoted
// when it holds blanks or quotes; backslashes doubled only before a quote.
void append_argument(std::wstring &line, const std::wstring &argument) {
    if (!line.empty())
        line.push_back(L' ');
    // Words without blanks, tabs, newlines, vertical tabs or quotes pass unquoted; an empty word
    // is written as "" so it is not dropped.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line.push_back(L'"');
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote, e.g. a\"b becomes
        // "a\\\"b"; elsewhere they stay as they are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line.push_back(c);
    }
    // Trailing backslashes come right before the closing quote, so they are doubled: "my dir\"
    // becomes "my dir\\".
    line.append(backslashes * 2, L'\\');
    line.push_back(L'"');
}

// A file handle the child inherits as one of its standard streams.
class inherited_file {
public:
    inherited_file(const std::string &path, bool write) {
        // bInheritHandle TRUE lets the child, started with inheritance on, use these handles.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // The input must already exist; the outputs are created or truncated.
        handle_ = CreateFileW(widen(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~inherited_file() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    inherited_file(const inherited_file &) = delete;
    inherited_file &operator=(const inherited_file &) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace

int run_process(const std::vector<std::string> &words, const std::string &in_path, const std::string &out_path,
                const std::string &err_path, std::string *failure) {
    // All three handles stay open in the parent until this function returns, after the child has
    // exited.
    const inherited_file in(in_path, false), out(out_path, true), err(err_path, true);
    if (!in.valid() || !out.valid() || !err.valid()) {
        *failure = "cannot open the standard streams of " + words[0];
        return -1;
    }
    // The application name is not looked up on PATH, so it is made absolute with backslashes; it
    // is also the command line's first word.
    const std::wstring program = std::filesystem::absolute(widen(words[0])).make_preferred().wstring();
    std::wstring line;
    append_argument(line, program);
    for (size_t i = 1; i < words.size(); ++i)
        append_argument(line, widen(words[i]));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        *failure = "cannot start " + words[0] + " (error " + std::to_string(GetLastError()) + ")";
        return -1;
    }
    // Only the process handle is needed for the wait.
    CloseHandle(process.hThread);
    DWORD code = 0;
    // waited is true only when the wait ended with the child's exit and its exit code could be
    // read.
    const bool waited = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (!waited) {
        *failure = "cannot wait for " + words[0];
        return -1;
    }
    // Exception codes (0xC0000005 and the like) are crashes, not exit statuses.
    return code <= 255 ? int(code) : -1;
}

long current_process_id() {
    return long(GetCurrentProcessId());
}

} // namespace hostsim_test
