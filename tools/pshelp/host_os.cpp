// host_os.cpp: terminal, environment and argument services for the command line.
#include "host_os.h"

#include <cstdlib>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs the declarations of windows.h.
#include <shellapi.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "text/utf8.h"

namespace cli {

void PrepareStandardStreams() {
#if defined(_WIN32)
    // In text mode the Windows runtime would write each "\n" as "\r\n" and change line ends on
    // input too.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> args;
#if defined(_WIN32)
    // argv holds the arguments in the ANSI code page; the wide command line holds them all.
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        // Starts at 1 because the first entry is the program's name, as in the POSIX branch.
        for (int i = 1; i < count; ++i) {
            pshelp::String text;
            for (const wchar_t* p = wide[i]; *p != L'\0'; ++p)
                text.push_back(static_cast<char16_t>(*p));
            // wchar_t is 16 bits wide on Windows, so the units are copied as they are and
            // surrogate pairs reach the conversion whole.
            args.push_back(pshelp::text::Utf16ToUtf8(text));
        }
        // The pointers and the strings share one block, so a single free releases them all, after
        // the copies are made.
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
    return args;
}

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

int TerminalColumns() {
    const std::string columns = GetEnvironment("COLUMNS");
    if (!columns.empty()) {
        char* end = nullptr;
        const long value = std::strtol(columns.c_str(), &end, 10);
        // The whole value must be a number from 20 to 1000. "80x" or "5" is ignored, and the
        // terminal is asked instead.
        if (end != nullptr && *end == '\0' && value >= 20 && value <= 1000)
            return static_cast<int>(value);
    }
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        // Both window edges are inclusive: Left 0 and Right 119 make 120 columns.
        const int width = info.srWindow.Right - info.srWindow.Left + 1;
        if (width >= 20) return width;
    }
#else
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col >= 20) {
        return size.ws_col;
    }
#endif
    return 80;
}

bool SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    return _putenv_s(name, value.c_str()) == 0;
#else
    // The 1 makes setenv replace an existing value.
    return setenv(name, value.c_str(), 1) == 0;
#endif
}

std::string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, so callers cannot tell unset from empty.
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace cli
