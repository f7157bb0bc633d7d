// make_man_page.cpp: writes pshelp(1) to the file it is given; the build runs it, so the
// manual page is made from the texts of the pshelp it ships with.
//
//   make_man_page OUT/pshelp.1
#include <cstdio>
#include <string>

#include "man_page.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_man_page FILE\n");
        return 2;
    }
    const std::string page = cli::ManPage();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "make_man_page: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
