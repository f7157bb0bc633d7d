// output.cpp: writing results and messages.
#include "output.h"

#include <cstdio>

#include "host_os.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {

// Brings results to standard output through OutExact, with Out and OutPaged passing their text
// through Shown first, while Message writes to standard error.
void OutExact(std::string_view utf8) {
    if (!utf8.empty()) std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void Out(std::string_view utf8) { OutExact(Shown(utf8)); }

void OutLine(std::string_view utf8) {
    Out(utf8);
    std::fputc('\n', stdout);
}

void OutExactLine(std::string_view utf8) {
    OutExact(utf8);
    std::fputc('\n', stdout);
}

void OutText(const pshelp::String& text) { OutExact(pshelp::text::Utf16ToUtf8(text)); }

void OutPaged(const std::string& utf8) { OutRendered(Shown(utf8)); }

void OutRendered(const std::string& utf8) {
    // Falls through to a plain write when the pager could not take the text.
    if (IsTerminal(stdout) && WriteThroughPager(utf8)) return;
    OutExact(utf8);
}

void Message(const std::string& message) {
    const std::string shown = ShownCut(message, kMessageLength);
    std::fflush(stdout);  // keep results and messages in order on a shared terminal
    std::fprintf(stderr, "pshelp: %s\n", shown.c_str());
}

// Flushing first brings out errors still hidden in the buffer; ferror remembers those of earlier
// writes.
bool OutputFailed() { return std::fflush(stdout) != 0 || std::ferror(stdout) != 0; }

}  // namespace cli
