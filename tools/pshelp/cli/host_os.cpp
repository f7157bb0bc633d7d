// host_os.cpp: terminal, pager, environment, culture and argument services for the command
// line.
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

#if defined(_WIN32)
namespace {

// wchar_t is 16 bits wide on Windows, so the UTF-16 units copy across one for one, surrogate pairs
// included.
std::wstring WideOf(const std::string& utf8) {
    const pshelp::String text =
        pshelp::text::Utf8ToUtf16(utf8, pshelp::text::Utf8Errors::kReplaceEachByte);
    return std::wstring(text.begin(), text.end());
}

// Reads up to the terminating null, so `wide` must be terminated and must not be null;
// FindEnvironment tests for null before it calls this.
std::string Utf8Of(const wchar_t* wide) {
    pshelp::String text;
    for (const wchar_t* p = wide; *p != L'\0'; ++p) text.push_back(static_cast<char16_t>(*p));
    return pshelp::text::Utf16ToUtf8(text);
}

}  // namespace
#endif

#if defined(_WIN32)
namespace {

// Zero means that the program has not changed this code page, and RestoreConsoleCodePages then
// leaves it alone.
UINT g_ConsoleOutputCodePage = 0;
UINT g_ConsoleInputCodePage = 0;

// The console's code pages as they were before the program changed them.
void RestoreConsoleCodePages() {
    if (g_ConsoleOutputCodePage != 0) SetConsoleOutputCP(g_ConsoleOutputCodePage);
    if (g_ConsoleInputCodePage != 0) SetConsoleCP(g_ConsoleInputCodePage);
}

// GetConsoleMode succeeds only on a console handle, so a pipe or a file gives false, and so does
// the NUL device, which _isatty would report as a terminal.
bool IsConsole(std::FILE* stream) {
    DWORD mode;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

}  // namespace
#endif

void PrepareStandardStreams() {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Pipes and files get UTF-8 as it is. A console shows the bytes in its code page and
    // hands typed text over in it: both become UTF-8 while the program runs, so every
    // character is shown and a note typed in arrives as UTF-8.
    if (IsConsole(stdout) || IsConsole(stderr)) {
        // Saved before the switch, since afterwards the call would return UTF-8. Standard output
        // and standard error share the console's one output code page, so one saved value serves
        // both.
        g_ConsoleOutputCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
    if (IsConsole(stdin)) {
        g_ConsoleInputCodePage = GetConsoleCP();
        SetConsoleCP(CP_UTF8);
    }
    // Registered only when there is something to put back. The handler runs when main returns or
    // exit is called, not when the process is aborted.
    if (g_ConsoleOutputCodePage != 0 || g_ConsoleInputCodePage != 0)
        std::atexit(RestoreConsoleCodePages);
#endif
}

#if defined(_WIN32)
std::vector<std::string> CommandLineArguments(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8Of(argv[i]));
    return args;
}
#else
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // With an argc of 0 there is no program name to skip, and starting at argv + 1 would put the
    // start of the range past its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
#endif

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
        // The whole value must be a number from 20 to 1000: "120" is taken, while "120x" and "10"
        // fall through to what the terminal reports.
        if (end != nullptr && *end == '\0' && value >= 20 && value <= 1000)
            return static_cast<int>(value);
    }
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        // The window's edges are inclusive, hence the + 1: columns 0 to 119 make a width of 120.
        // The visible window is measured, as the screen buffer can be wider.
        const int width = info.srWindow.Right - info.srWindow.Left + 1;
        if (width >= 20) return width;
    }
#else
    winsize size{};
    // A terminal that does not know its size can report 0 columns, which the lower bound sends on
    // to the default.
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col >= 20) {
        return size.ws_col;
    }
#endif
    return 80;
}

namespace {

// True, with its value as UTF-8, when the variable is set (perhaps to "").
bool FindEnvironment(const char* name, std::string& value) {
#if defined(_WIN32)
    const wchar_t* found = _wgetenv(WideOf(name).c_str());
    if (found == nullptr) return false;
    value = Utf8Of(found);
#else
    const char* found = std::getenv(name);
    if (found == nullptr) return false;
    value = found;
#endif
    return true;
}

// The pager command: $PAGER as the user set it (set empty: none), else on POSIX "less -R"
// when less is on the PATH; else none. Windows has no pager of its own.
std::string PagerCommand() {
    std::string pager;
    // An empty PAGER returns here as an empty command, which WriteThroughPager takes as no pager,
    // so less is not looked for.
    if (FindEnvironment("PAGER", pager)) return pager;
#if !defined(_WIN32)
    const std::string path = GetEnvironment("PATH");
    std::size_t at = 0;
    // Walks the fields between colons. In "/usr/bin:/bin" they start at 0 and 9; the last one ends
    // at the size, 13, so `at` becomes 14 and the loop stops.
    while (at <= path.size()) {
        std::size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        const std::string folder = path.substr(at, end - at);
        // An empty PATH field stands for the current folder by convention and is passed over here.
        if (!folder.empty() && access((folder + "/less").c_str(), X_OK) == 0) return "less -R";
        at = end + 1;
    }
#endif
    return {};
}

}  // namespace

bool WriteThroughPager(const std::string& utf8) {
    const std::string pager = PagerCommand();
    if (pager.empty()) return false;
    // Text still buffered for standard output must go out first, or it could appear after the
    // pager's output.
    std::fflush(stdout);
#if defined(_WIN32)
    std::FILE* pipe = _wpopen(WideOf(pager).c_str(), L"wb");
#else
    // popen hands the command to the shell, so it may carry arguments, as "less -R" does.
    std::FILE* pipe = popen(pager.c_str(), "w");
#endif
    if (pipe == nullptr) return false;
    std::fwrite(utf8.data(), 1, utf8.size(), pipe);
#if defined(_WIN32)
    _pclose(pipe);
#else
    pclose(pipe);
#endif
    return true;
}

bool SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    // On Windows an empty value removes the variable, whereas the POSIX branch keeps it, set to
    // "".
    return _wputenv_s(WideOf(name).c_str(), WideOf(value).c_str()) == 0;
#else
    return setenv(name, value.c_str(), 1) == 0;
#endif
}

// An unset variable and one set to "" look alike here; PagerCommand calls FindEnvironment directly
// because it must tell them apart.
std::string GetEnvironment(const char* name) {
    std::string value;
    FindEnvironment(name, value);
    return value;
}

const char* DataHomeVariable() {
#if defined(_WIN32)
    return "PSHELP_COMMON_APPDATA";
#else
    return "XDG_DATA_HOME";
#endif
}

std::string SetVariableCommand(const char* name, const std::string& value) {
#if defined(_WIN32)
    return std::string("set \"") + name + "=" + value + "\"";
#else
    std::string quoted = value;
    // A value without these characters is printed bare; an empty one becomes '' so that the
    // assignment stays visible.
    if (value.empty() || value.find_first_of(" \t'\"\\$`*?[]()&;|<>~#!") != std::string::npos) {
        quoted = "'";
        // Nothing can be escaped inside single quotes in sh, so a quote closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        for (const char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
    }
    return std::string("export ") + name + "=" + quoted;
#endif
}

std::string ExecutableFolder() {
    std::string path;
#if defined(_WIN32)
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A path that does not fit is cut and the buffer's size returned, so only a smaller count
        // proves it whole; otherwise the buffer doubles and the call is repeated.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    path = Utf8Of(buffer.c_str());
    const std::size_t slash = path.find_last_of("\\/");
#else
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n <= 0) return {};
        // readlink cuts a long path without an error and adds no terminator. A count of 256 in the
        // first buffer may therefore be a cut path, and the next try has 512 bytes.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    path = buffer;
    const std::size_t slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string SystemCulture() {
#if defined(_WIN32)
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    // The call returns 0 on failure, and the function then ends with the empty string.
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) return Utf8Of(name);
#endif
    return {};
}

}  // namespace cli
