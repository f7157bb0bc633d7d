// output.cpp: writing results and messages.
#include "output.h"

#include <cstdio>

#include "host_os.h"
#include "text/utf8.h"

namespace cli {

void Out(std::string_view utf8) {
    if (!utf8.empty()) std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void OutLine(std::string_view utf8) {
    Out(utf8);
    std::fputc('\n', stdout);
}

void OutText(const pshelp::String& text) { Out(pshelp::text::Utf16ToUtf8(text)); }

void OutPaged(const std::string& utf8) {
    if (IsTerminal(stdout) && WriteThroughPager(utf8)) return;
    Out(utf8);
}

void Message(const std::string& message) {
    std::fflush(stdout);  // keep results and messages in order on a shared terminal
    std::fprintf(stderr, "pshelp: %s\n", message.c_str());
}

bool OutputFailed() { return std::fflush(stdout) != 0 || std::ferror(stdout) != 0; }

}  // namespace cli
