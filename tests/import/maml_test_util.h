// maml_test_util.h: parsing XML snippets for the section writer tests, temporary folders
// and a private content root for the import tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "pshelp/types.h"
#include "support/scratch.h"
#include "text/utf8.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace maml_test {

inline std::string Narrow(const String& text) { return text::Utf16ToUtf8(text); }
inline String Wide(const std::string& text) { return text::Utf8ToUtf16(text); }

// Parses a snippet and holds it: Item() is its first top-level element.
class Snippet {
  public:
    explicit Snippet(const std::string& xml) {
        m_Parsed = static_cast<bool>(m_Parser.ParseText(Wide(xml)));
    }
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

// Runs a section writer on a snippet as the page builder does, appending to a page already
// begun, and gives what it appended as UTF-8. A writer that judges the whole page instead of
// its own part, or touches what is there before it, fails here.
inline std::string RunWriter(void (*writer)(String&, const COXParserElement&),
                             const std::string& xml) {
    Snippet snippet(xml);
    EXPECT_TRUE(snippet.Parsed()) << xml;
    const String before = u"<BODY>\n<DIV><STRONG>Section</STRONG></DIV>\n";
    String page = before;
    writer(page, snippet.Item());
    EXPECT_EQ(Narrow(page.substr(0, before.size())), Narrow(before)) << xml;
    return Narrow(page.substr(std::min(before.size(), page.size())));
}

// The same for the writers that give their part of a page as a string of its own.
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

using test_support::PrivateDataHome;
using test_support::TempFolder;

}  // namespace maml_test
}  // namespace pshelp
