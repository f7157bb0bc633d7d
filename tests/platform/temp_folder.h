// temp_folder.h: a fresh folder under /tmp for one test, removed with its contents after it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "text/utf8.h"

namespace pshelp {
namespace testing {

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/pshelp-platform-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_Path = made ? made : "";
    }
    ~TempFolder() {
        if (!m_Path.empty()) {
            const std::string command = "rm -rf '" + m_Path + "'";
            (void)::system(command.c_str());
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    // The path of a name inside the folder, in UTF-8 and as UTF-16.
    std::string Bytes(const std::string& name) const { return m_Path + "/" + name; }
    String Wide(const std::string& name) const { return text::Utf8ToUtf16(Bytes(name)); }
    String Wide() const { return text::Utf8ToUtf16(m_Path); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Bytes(name), std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Bytes(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string m_Path;
};

}  // namespace testing
}  // namespace pshelp
