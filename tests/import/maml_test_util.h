// maml_test_util.h: parsing XML snippets for the section writer tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "pshelp/types.h"
#include "support/bytes.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace test_support {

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
    EXPECT_EQ(Utf8(page.substr(0, before.size())), Utf8(before)) << xml;
    return Utf8(page.substr(std::min(before.size(), page.size())));
}

// The same for the writers that give their part of a page as a string of its own.
inline std::string RunWriter(String (*writer)(const COXParserElement&), const std::string& xml) {
    Snippet snippet(xml);
    EXPECT_TRUE(snippet.Parsed()) << xml;
    return Utf8(writer(snippet.Item()));
}

}  // namespace test_support
}  // namespace pshelp
