// run_program.cpp: child processes for the tests: posix_spawn on POSIX, CreateProcessW on
// Windows; standard input from a file, standard output and error to files.
#include "support/run_program.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "support/bytes.h"
#include "support/temp_folder.h"

#if defined(_WIN32)
#include <windows.h>

#include <cwctype>

#include "platform/win32/shell_start.h"
#include "text/utf8.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace pshelp {
namespace test_support {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

#if defined(_WIN32)

std::wstring WideOf(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back, quoted the way the
// engine quotes the index tool's argument.
std::wstring QuoteArgument(const std::string& utf8) {
    const String quoted = platform::win32::QuotedArgument(text::Utf8ToUtf16(utf8));
    return std::wstring(quoted.begin(), quoted.end());
}

// Windows compares variable names without regard to case.
struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const wint_t x = std::towupper(a[i]);
            const wint_t y = std::towupper(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

// This process's environment with the call's changes, as a block of "NAME=VALUE\0" entries
// sorted by name and ended by one more NUL.
std::wstring EnvironmentBlock(const ProgramCall& call) {
    std::map<std::wstring, std::wstring, NoCaseLess> variables;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
            // Names of the per-drive folders start with '=': the name ends at the next one.
            const wchar_t* equals = wcschr(entry + 1, L'=');
            if (equals == nullptr) continue;
            variables[std::wstring(entry, static_cast<std::size_t>(equals - entry))] = equals + 1;
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const std::string& name : call.unset) variables.erase(WideOf(name));
    for (const auto& [name, value] : call.set) {
        variables.erase(WideOf(name));
        variables[WideOf(name)] = WideOf(value);
    }
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name + L"=" + value;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

HANDLE OpenInherited(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(WideOf(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the child and waits; fills status and timedOut, or err when it cannot start.
void Spawn(const ProgramCall& call, const std::string& inPath, const std::string& outPath,
           const std::string& errPath, ProgramResult& result) {
    // Only one child at a time is started while this process holds inheritable handles,
    // so that no child started by another thread inherits another child's files.
    static std::mutex starting;
    PROCESS_INFORMATION process{};
    {
        std::lock_guard<std::mutex> lock(starting);
        HANDLE in = OpenInherited(inPath, false);
        HANDLE out = OpenInherited(outPath, true);
        HANDLE err = OpenInherited(errPath, true);
        std::wstring commandLine = QuoteArgument(call.program);
        for (const std::string& arg : call.args) commandLine += L" " + QuoteArgument(arg);
        std::wstring environment = EnvironmentBlock(call);
        const std::wstring workDir = WideOf(call.workDir);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        // No application name: CreateProcessW then adds ".exe" to a program named without it.
        // Wine now and then fails a start with an internal error when the machine is busy;
        // the same start is tried again a few times before the test hears of it.
        BOOL started = FALSE;
        DWORD error = ERROR_INVALID_HANDLE;
        for (int attempt = 0; attempt < 5; ++attempt) {
            started =
                in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
                err != INVALID_HANDLE_VALUE &&
                CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, &environment[0],
                               workDir.empty() ? nullptr : workDir.c_str(), &startup, &process);
            error = GetLastError();
            if (started || error != ERROR_INTERNAL_ERROR) break;
            Sleep(200);
        }
        for (HANDLE handle : {in, out, err}) {
            if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        }
        if (!started) {
            result.err = "cannot start " + call.program + ": error " + std::to_string(error);
            return;
        }
    }
    CloseHandle(process.hThread);
    const double bound = call.timeoutSeconds * 1000.0;
    const DWORD wait = bound >= 4.0e9 ? INFINITE : static_cast<DWORD>(bound);
    if (WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        result.timedOut = true;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    // An unhandled exception ends a process with its status code (0xC0000005 and the like).
    result.status = result.timedOut || code >= 0xC0000000u ? -1 : static_cast<int>(code);
}

#else

void Spawn(const ProgramCall& call, const std::string& inPath, const std::string& outPath,
           const std::string& errPath, ProgramResult& result) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals != nullptr)
            variables[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
    }
    for (const std::string& name : call.unset) variables.erase(name);
    for (const auto& [name, value] : call.set) variables[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : variables) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{call.program};
    argStrings.insert(argStrings.end(), call.args.begin(), call.args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!call.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, call.workDir.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, call.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.err = "cannot start " + call.program + ": " + std::strerror(spawned);
        return;
    }
    // A waiter thread blocks in waitpid, so the end is seen at once; this thread only
    // watches the bound.
    std::mutex guard;
    std::condition_variable endedSignal;
    bool ended = false;
    int status = 0;
    std::thread waiter([&] {
        int waited = 0;
        while (waitpid(pid, &waited, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(guard);
        status = waited;
        ended = true;
        endedSignal.notify_one();
    });
    {
        std::unique_lock<std::mutex> lock(guard);
        if (!endedSignal.wait_for(lock, std::chrono::duration<double>(call.timeoutSeconds),
                                  [&] { return ended; })) {
            kill(pid, SIGKILL);
            result.timedOut = true;
        }
    }
    waiter.join();
    if (result.timedOut) return;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace

std::vector<std::string> ProgramResult::OutLines() const { return SplitLines(out); }
std::vector<std::string> ProgramResult::ErrLines() const { return SplitLines(err); }

ProgramResult RunProgram(const ProgramCall& call) {
    TempFolder io("pshelp-run-");
    const std::string inPath = io.Path("in").string();
    const std::string outPath = io.Path("out").string();
    const std::string errPath = io.Path("err").string();
    WriteBytes(inPath, call.input);
    ProgramResult result;
    Spawn(call, inPath, outPath, errPath, result);
    if (result.err.empty()) {
        result.out = ReadBytes(outPath);
        result.err = ReadBytes(errPath);
    }
    return result;
}

}  // namespace test_support
}  // namespace pshelp
