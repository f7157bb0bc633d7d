// utf8_path.h: the command line's UTF-8 path text as a file system path and back, the same
// on every platform (on Windows the path holds UTF-16).
//
//   std::filesystem::path folder = PathFromUtf8(args[0]);
#pragma once

#include <filesystem>
#include <string>

namespace cli {

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace cli
