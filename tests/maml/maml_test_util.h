// maml_test_util.h: parsing XML snippets for the section writer tests, temporary folders
// and a private content root for the import tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace maml_test {

inline std::string Narrow(const String& text) { return platform::Utf16ToUtf8(text); }
inline String Wide(const std::string& text) { return platform::Utf8ToUtf16(text); }

// Parses a snippet and holds it: Item() is its first top-level element.
class Snippet {
  public:
    explicit Snippet(const std::string& xml) { m_Parsed = m_Parser.ParseText(Wide(xml)) != 0; }
    bool Parsed() const { return m_Parsed; }
    const COXParserElement& Item() {
        for (int i = 0; i < m_Parser.Root()->NumObjects(); ++i) {
            COXParserObject* object = m_Parser.Root()->Object(i);
            if (object->GetType() == COXParserObject::ELEMENT) {
                return static_cast<const COXParserElement&>(*object);
            }
        }
        static const COXParserElement empty(u"");
        ADD_FAILURE() << "snippet has no element";
        return empty;
    }

  private:
    COXParser m_Parser;
    bool m_Parsed = false;
};

// Runs a section writer on a snippet and gives its result as UTF-8.
inline std::string RunWriter(String (*writer)(const COXParserElement&), const std::string& xml) {
    Snippet snippet(xml);
    EXPECT_TRUE(snippet.Parsed()) << xml;
    return Narrow(writer(snippet.Item()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A new empty folder under the system's temporary folder, removed with its content.
class TempFolder {
  public:
    TempFolder() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        do {
            m_Path = base / ("pshelp-maml-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(m_Path));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // Writes a file below the folder (sub-folders created) and returns its path.
    String Write(const std::string& name, const std::string& bytes) const {
        const auto path = m_Path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return Wide(path.string());
    }

  private:
    std::filesystem::path m_Path;
};

// Points XDG_DATA_HOME at a fresh temporary folder while it lives, so managers built
// meanwhile never touch the user's data folder.
class PrivateDataHome {
  public:
    PrivateDataHome() {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_HadOld = old != nullptr;
        if (m_HadOld) m_Old = old;
        setenv("XDG_DATA_HOME", m_Folder.Path().c_str(), 1);
    }
    ~PrivateDataHome() {
        if (m_HadOld) {
            setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    const std::filesystem::path& Path() const { return m_Folder.Path(); }

  private:
    TempFolder m_Folder;
    bool m_HadOld = false;
    std::string m_Old;
};

}  // namespace maml_test
}  // namespace pshelp
