// maml_test_util.h: parsing XML snippets for the section writer tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pshelp/types.h"
#include "support/bytes.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace test_support {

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
    return Utf8(writer(snippet.Item()));
}

}  // namespace test_support
}  // namespace pshelp
