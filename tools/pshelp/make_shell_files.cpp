// make_shell_files.cpp: writes what an installed pshelp brings for the shell, made from the
// texts and the command table of the pshelp it ships with: the manual page and the bash and
// zsh completion scripts. The build runs it.
//
//   make_shell_files DIR   writes DIR/man/man1/pshelp.1,
//                          DIR/bash-completion/completions/pshelp and
//                          DIR/zsh/vendor-completions/_pshelp
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "completion.h"
#include "man_page.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "make_shell_files: cannot make %s: %s\n",
                     path.parent_path().string().c_str(), error.message().c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.string().c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "make_shell_files: cannot write %s\n", path.string().c_str());
        std::remove(path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shell_files DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const bool ok =
        WriteFile(dir / "man/man1/pshelp.1", cli::ManPage()) &&
        WriteFile(dir / "bash-completion/completions/pshelp", cli::CompletionScript("bash")) &&
        WriteFile(dir / "zsh/vendor-completions/_pshelp", cli::CompletionScript("zsh"));
    return ok ? 0 : 1;
}
