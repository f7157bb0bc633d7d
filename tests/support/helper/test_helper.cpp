// test_helper.cpp: a small program that the tests start where they need a child process
// that exists on every system. What it does is told by its arguments and two variables:
//
//   sleep=N       sleeps N seconds
//   print=TEXT    writes TEXT to its standard output and standard error
//   any other argument is taken as it is and does nothing
//
//   PSHELP_TEST_HELPER_RECORD=FILE  first writes the number of its arguments and each
//                                   argument to FILE (UTF-8), each followed by '|'
//   PSHELP_TEST_HELPER_SLEEP=N      then sleeps N seconds
//
// It exits 0 when it did all it was told, 1 when the record could not be written.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
using NativeString = std::wstring;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                          nullptr, nullptr);
    return bytes;
}

bool Variable(const wchar_t* name, std::wstring& value) {
    const wchar_t* found = ::_wgetenv(name);
    if (found == nullptr) return false;
    value = found;
    return true;
}
#define HELPER_TEXT(s) L##s
#else
using NativeString = std::string;

std::string Utf8(const std::string& text) { return text; }

bool Variable(const char* name, std::string& value) {
    const char* found = std::getenv(name);
    if (found == nullptr) return false;
    value = found;
    return true;
}
#define HELPER_TEXT(s) s
#endif

bool StartsWith(const NativeString& text, const NativeString& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

void SleepSeconds(const NativeString& seconds) {
    std::this_thread::sleep_for(std::chrono::seconds(std::stol(Utf8(seconds))));
}

bool WriteFile(const NativeString& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

int Run(const std::vector<NativeString>& arguments) {
    NativeString value;
    if (Variable(HELPER_TEXT("PSHELP_TEST_HELPER_RECORD"), value)) {
        std::string record = std::to_string(arguments.size()) + "|";
        for (const NativeString& argument : arguments) record += Utf8(argument) + "|";
        if (!WriteFile(value, record)) return 1;
    }
    if (Variable(HELPER_TEXT("PSHELP_TEST_HELPER_SLEEP"), value)) SleepSeconds(value);
    for (const NativeString& argument : arguments) {
        const NativeString sleep = HELPER_TEXT("sleep=");
        const NativeString print = HELPER_TEXT("print=");
        if (StartsWith(argument, sleep)) {
            SleepSeconds(argument.substr(sleep.size()));
        } else if (StartsWith(argument, print)) {
            const std::string text = Utf8(argument.substr(print.size()));
            std::fprintf(stdout, "%s\n", text.c_str());
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    return Run(std::vector<NativeString>(argv + 1, argv + argc));
}
