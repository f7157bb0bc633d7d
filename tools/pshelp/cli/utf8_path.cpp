// utf8_path.cpp: UTF-8 path text and paths.
#include "utf8_path.h"

namespace cli {

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::u8path(utf8);
}

std::string PathToUtf8(const std::filesystem::path& path) { return path.u8string(); }

}  // namespace cli
