// output.cpp: writing results and messages.
#include "output.h"

#include <cstdio>
#include <cstdlib>

#if !defined(_WIN32)
#include <unistd.h>
#endif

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

namespace {

// The pager command: $PAGER as the user set it, else "less -R" when less is on the PATH,
// else none.
std::string PagerCommand() {
    if (const char* pager = std::getenv("PAGER")) return pager;
#if defined(_WIN32)
    return {};
#else
    const std::string path = GetEnvironment("PATH");
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        const std::string folder = path.substr(at, end - at);
        if (!folder.empty() && access((folder + "/less").c_str(), X_OK) == 0) return "less -R";
        at = end + 1;
    }
    return {};
#endif
}

}  // namespace

void OutPaged(const std::string& utf8) {
#if !defined(_WIN32)
    if (IsTerminal(stdout)) {
        const std::string pager = PagerCommand();
        if (!pager.empty()) {
            std::fflush(stdout);
            if (std::FILE* pipe = popen(pager.c_str(), "w")) {
                std::fwrite(utf8.data(), 1, utf8.size(), pipe);
                pclose(pipe);
                return;
            }
        }
    }
#endif
    Out(utf8);
}

void Message(const std::string& message) {
    std::fflush(stdout);  // keep results and messages in order on a shared terminal
    std::fprintf(stderr, "pshelp: %s\n", message.c_str());
}

bool OutputFailed() { return std::fflush(stdout) != 0 || std::ferror(stdout) != 0; }

}  // namespace cli
