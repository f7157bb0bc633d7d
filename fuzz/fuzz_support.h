// fuzz_support.h: what every fuzz target shares: a private content root and the input
// bytes read as UTF-16 text.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pshelp/types.h"

namespace fuzz {

// Points the content root at a folder of this process, once, before any manager or
// importer is made.
inline void UsePrivateContentRoot() {
    static const bool done = [] {
        const std::string folder = "/tmp/pshelp_fuzz_" + std::to_string(::getpid());
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        return true;
    }();
    (void)done;
}

// The bytes as little-endian UTF-16 code units (an odd last byte is dropped).
inline pshelp::String Utf16(const std::uint8_t* data, std::size_t size) {
    pshelp::String text(size / 2, u'\0');
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    return text;
}

// A path of this process below /tmp ending in `name`, for the file a target writes.
inline std::string PrivatePath(const std::string& name) {
    return "/tmp/pshelp_fuzz_" + std::to_string(::getpid()) + "_" + name;
}

// Writes the bytes as the whole file at `path`.
inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
}

}  // namespace fuzz
