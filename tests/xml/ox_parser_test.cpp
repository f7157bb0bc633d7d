// ox_parser_test.cpp: the parser layer: object kinds and text as written, attributes,
// FindElement paths, malformed input, deep and large documents, loading from files.
#include "xml/ox_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/platform.h"
#include "support/bytes.h"
#include "support/temp_folder.h"
#include "xml/xml_text_codec.h"

namespace pshelp {
namespace {

using test_support::TempFolderTest;
using test_support::Utf16Le;
using test_support::Utf16LeWithMark;
using test_support::Utf8;

// A compact picture of an element's children: E(name)[...] for elements, T'..' text,
// D'..' CDATA, C'..' comment, P'..' processing instruction, M'..' declaration.
std::string Describe(const COXParserElement& element) {
    std::string out;
    for (int i = 0; i < element.NumObjects(); ++i) {
        const COXParserObject* object = element.Object(i);
        if (i) out += ' ';
        switch (object->GetType()) {
            case COXParserObject::ELEMENT: {
                const auto& child = static_cast<const COXParserElement&>(*object);
                out += "E(" + Utf8(child.GetName()) + ")";
                if (child.NumObjects()) out += "[" + Describe(child) + "]";
                break;
            }
            case COXParserObject::TEXT:
                out += "T'" + Utf8(object->GetText()) + "'";
                break;
            case COXParserObject::CDATA:
                out += "D'" + Utf8(object->GetText()) + "'";
                break;
            case COXParserObject::COMMENT:
                out += "C'" + Utf8(object->GetText()) + "'";
                break;
            case COXParserObject::PROCESSING_INSTRUCTION:
                out += "P'" + Utf8(object->GetText()) + "'";
                break;
            case COXParserObject::MARKUP_DECLARATION:
                out += "M'" + Utf8(object->GetText()) + "'";
                break;
        }
    }
    return out;
}

TEST(OXParser, ParseText_ObjectsKeepKindsAndTextAsWritten) {
    struct Case {
        const char* xml;
        const char* tree;
    } cases[] = {
        {"<a>x</a>", "E(a)[T'x']"},
        {"<a>x<!--c-->y<![CDATA[ z ]]></a>", "E(a)[T'x' C'c' T'y' D' z ']"},
        {"<a>\n  <b/>\n\t<c> </c>\n</a>", "E(a)[E(b) E(c)]"},
        {"<a>&lt;b&gt; &amp; &#x41;&#65; &bogus; & &lt</a>",
         "E(a)[T'&lt;b&gt; &amp; &#x41;&#65; &bogus; & &lt']"},
        {"<a>\r\n  two\r\n  lines  \r\n</a>", "E(a)[T'\r\n  two\r\n  lines  \r\n']"},
        {"<Command:Command><maml:Para/></Command:Command>", "E(Command:Command)[E(maml:Para)]"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- top -->\n<a/>",
         "M'xml version=\"1.0\" encoding=\"utf-8\"' C' top ' E(a)"},
        {"<!DOCTYPE a [<!ENTITY x 'y'>]><?pi data here?><a/>",
         "M'a [<!ENTITY x 'y'>]' P'pi data here' E(a)"},
        {"<a>]]&gt; ]]></a>", "E(a)[T']]&gt; ]]>']"},
        {"<\xc3\xa9l\xc3\xa9ment>Gr\xc3\xbc\xc3\x9f \xe2\x80\x94 "
         "\xf0\x9f\x98\x80</\xc3\xa9l\xc3\xa9ment>",
         "E(\xc3\xa9l\xc3\xa9ment)[T'Gr\xc3\xbc\xc3\x9f \xe2\x80\x94 \xf0\x9f\x98\x80']"},
        {"<a>x<b>y</b>z</a>", "E(a)[T'x' E(b)[T'y'] T'z']"},
        {"<a><!--c-->x<b/>y</a>", "E(a)[C'c' T'x' E(b) T'y']"},
        {"<a>\n  x\n<b>y<c/></b></a>", "E(a)[T'\n  x\n' E(b)[T'y' E(c)]]"},
        {"<a/><b/>", "E(a) E(b)"},
    };
    for (const Case& c : cases) {
        COXParser parser;
        ASSERT_NE(parser.ParseText(platform::Utf8ToUtf16(c.xml)), 0) << c.xml;
        EXPECT_EQ(Describe(*parser.Root()), c.tree) << c.xml;
        EXPECT_EQ(parser.Root()->GetName(), u"");
    }
}

TEST(OXParser, ParseText_OddCodeUnitsSurviveExactly) {
    // A lone surrogate and a C1 control character come back unchanged.
    const String text = String(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC01) + u"\u0085c";
    COXParser parser;
    ASSERT_NE(parser.ParseText(u"<a>" + text + u"</a>"), 0);
    const auto* a = static_cast<COXParserElement*>(parser.Root()->Object(0));
    ASSERT_NE(a->Object(0), nullptr);
    EXPECT_EQ(a->Object(0)->GetText(), text);
}

TEST(OXParser, AppendTrimmedText_DropsOuterBlanksBeforeOrAfterDecoding) {
    struct Case {
        String text, trimmed;
    } cases[] = {
        {u" \t\r\n Gr\u00fc\u00df \u2014 x\u00a0 \r\n", u"Gr\u00fc\u00df \u2014 x\u00a0"},
        {u"\u3000a b\u3000", u"\u3000a b\u3000"},  // only ASCII blanks are trimmed
        {u"&amp; \xe9", u"&amp; \xe9"},
        {String(u"\xd800 x ") + char16_t(0xDC01), String(u"\xd800 x ") + char16_t(0xDC01)},
    };
    for (const Case& c : cases) {
        COXParser parser;
        ASSERT_NE(parser.ParseText(u"<a>" + c.text + u"</a><b>" + c.text + u"</b>"), 0);
        const COXParserObject* fresh =
            static_cast<COXParserElement*>(parser.Root()->Object(0))->Object(0);
        const COXParserObject* decoded =
            static_cast<COXParserElement*>(parser.Root()->Object(1))->Object(0);
        ASSERT_TRUE(fresh && decoded);
        EXPECT_EQ(decoded->GetText(), c.text);
        String fromSource = u"[", fromText = u"[";
        fresh->AppendTrimmedText(fromSource);
        decoded->AppendTrimmedText(fromText);
        EXPECT_EQ(fromSource, u"[" + c.trimmed);
        EXPECT_EQ(fromText, u"[" + c.trimmed);
        EXPECT_EQ(fresh->GetText(), c.text);
    }
}

TEST(OXParser, Attributes_ValuesAsWrittenAndFoundWithoutCase) {
    COXParser parser;
    ASSERT_NE(parser.ParseText(u"<a required=\"True\" b='&amp;&quot; x' Pos=\"  1\t2\n3 \" e=''/>"),
              0);
    const auto* a = static_cast<COXParserElement*>(parser.Root()->Object(0));
    struct Case {
        const char16_t* name;
        bool caseSensitive;
        const char16_t* value;  // null: not found
    } cases[] = {
        {u"required", false, u"True"},  {u"REQUIRED", false, u"True"},
        {u"REQUIRED", true, nullptr},   {u"b", false, u"&amp;&quot; x"},
        {u"pos", false, u"  1\t2\n3 "}, {u"e", false, u""},
        {u"missing", false, nullptr},   {u"", false, nullptr},
    };
    for (const Case& c : cases) {
        const COXAttribute* attribute = a->FindAttribute(c.name, c.caseSensitive);
        if (!c.value) {
            EXPECT_EQ(attribute, nullptr) << Utf8(c.name);
        } else {
            ASSERT_NE(attribute, nullptr) << Utf8(c.name);
            EXPECT_EQ(attribute->GetStringValue(), c.value) << Utf8(c.name);
        }
    }
    ASSERT_EQ(a->NumAttributes(), 4);
    EXPECT_EQ(a->Attribute(2)->GetName(), u"Pos");
    EXPECT_EQ(a->Attribute(4), nullptr);
    EXPECT_EQ(a->Attribute(-1), nullptr);
}

TEST(OXParser, FindElement_FollowsPathOverDirectChildren) {
    COXParser parser;
    ASSERT_NE(parser.ParseText(u"<root>"
                               u"<x><deep id='deep'/></x>"
                               u"<Details id='d1'><Name id='n1'/></Details>"
                               u"<details id='d2'><name id='n2'/></details>"
                               u"<name id='top'/>"
                               u"</root>"),
              0);
    const auto* root = static_cast<COXParserElement*>(parser.Root()->Object(0));
    struct Case {
        const char16_t* path;
        bool caseSensitive;
        const char* id;  // "" for none
    } cases[] = {
        {u"details\\name", false, "n1"},  // first match in document order, any case
        {u"details\\name", true, "n2"},
        {u"DETAILS", false, "d1"},
        {u"nothing\\name", false, "top"},  // an unmatched segment is skipped
        {u"nothing\\details\\name", false, "n1"},
        {u"details\\nothing", false, ""},  // the last segment must match
        {u"nothing", false, ""},
        {u"name", false, "top"},  // direct children only
        {u"deep", false, ""},     // nothing deeper than direct children
        {u"x\\deep", false, "deep"},
        {u"details\\details\\name", false, "n1"},
        {u"", false, ""},
        {u"details\\", false, ""},
    };
    for (const Case& c : cases) {
        const COXParserElement* found = root->FindElement(c.path, c.caseSensitive);
        const COXAttribute* id = found ? found->FindAttribute(u"id", false) : nullptr;
        EXPECT_EQ(id ? Utf8(id->GetStringValue()) : "", c.id) << Utf8(c.path);
    }
}

TEST(OXParser, ParseText_MalformedGivesZeroAndEmptyRoot) {
    const char* cases[] = {
        "",
        "   \n ",
        "plain text, not XML",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a b=1/>",
        "<1a/>",
        "<a>< b</a>",
        "<!-- only a comment -->",
        "<a b='x/>",
        "<a><![CDATA[x</a>",
    };
    for (const char* xml : cases) {
        COXParser parser;
        ASSERT_NE(parser.ParseText(u"<ok>first</ok>"), 0);
        EXPECT_EQ(parser.ParseText(platform::Utf8ToUtf16(xml)), 0) << xml;
        EXPECT_EQ(parser.Root()->NumObjects(), 0) << xml;
    }
}

TEST(OXParser, ParseText_EndsAtFirstNul) {
    COXParser parser;
    const String text = String(u"<a>x</a>") + u'\0' + u"<<garbage";
    ASSERT_NE(parser.ParseText(text), 0);
    EXPECT_EQ(Describe(*parser.Root()), "E(a)[T'x']");
}

TEST(OXParser, DeepNesting_WalksAndFreesWithoutRecursion) {
    const int depth = 100000;
    String xml;
    for (int i = 0; i < depth; ++i) xml += u"<e>";
    xml += u"bottom";
    for (int i = 0; i < depth; ++i) xml += u"</e>";
    {
        COXParser parser;
        ASSERT_NE(parser.ParseText(xml), 0);
        const COXParserElement* element = parser.Root();
        int levels = 0;
        while (element->NumObjects() == 1 &&
               element->Object(0)->GetType() == COXParserObject::ELEMENT) {
            element = static_cast<const COXParserElement*>(element->Object(0));
            ++levels;
        }
        EXPECT_EQ(levels, depth);
        EXPECT_EQ(element->Object(0)->GetText(), u"bottom");
        // Parsing again drops the whole expanded tree.
        ASSERT_NE(parser.ParseText(u"<a/>"), 0);
        EXPECT_EQ(Describe(*parser.Root()), "E(a)");
        ASSERT_NE(parser.ParseText(xml), 0);
        element = parser.Root();
        while (element->NumObjects() > 0 &&
               element->Object(0)->GetType() == COXParserObject::ELEMENT) {
            element = static_cast<const COXParserElement*>(element->Object(0));
        }
    }  // destroyed fully expanded

    // A tree built by hand is freed the same way.
    auto top = std::make_unique<COXParserElement>(u"e");
    COXParserElement* last = top.get();
    for (int i = 0; i < depth; ++i) {
        auto child = std::make_unique<COXParserElement>(u"e");
        COXParserElement* next = child.get();
        last->AddObject(std::move(child));
        last = next;
    }
    top.reset();
}

// Parsed elements are dropped with their document without their destructors, except those
// that came to hold memory: under the sanitizers a leak or a second destruction shows here.
TEST(OXParser, ParsedElementsHoldingMemory_AreFreedOnceWithTheDocument) {
    COXParser parser;
    ASSERT_NE(parser.ParseText(u"<r><decodedLongName/><text/><added/><attribute/><all/></r>"), 0);
    const COXParserElement* root = parser.Root()->FindElement(u"r", true);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->NumObjects(), 5);
    auto child = [root](int i) { return static_cast<COXParserElement*>(root->Object(i)); };
    EXPECT_EQ(child(0)->GetName(), u"decodedLongName");
    child(1)->SetText(String(100, u'x'));
    child(2)->AddObject(std::make_unique<COXParserElement>(u"addedByHandWithALongName"));
    child(3)->AddAttribute(std::make_unique<COXAttribute>(u"b", u"2"));
    // Every way at once, each more than once.
    COXParserElement* all = child(4);
    for (int round = 0; round < 2; ++round) {
        all->SetText(String(100, u'y'));
        all->AddObject(std::make_unique<COXParserElement>(u"addedByHandWithALongName"));
        all->AddAttribute(std::make_unique<COXAttribute>(u"b", u"2"));
        EXPECT_EQ(all->GetName(), u"all");
    }
    EXPECT_EQ(child(2)->NumObjects(), 1);
    ASSERT_EQ(child(3)->NumAttributes(), 1);
    EXPECT_EQ(child(3)->Attribute(0)->GetStringValue(), u"2");
    EXPECT_EQ(all->NumObjects(), 2);
    ASSERT_NE(parser.ParseText(u"<a/>"), 0);  // drops the first document
    EXPECT_EQ(Describe(*parser.Root()), "E(a)");
}

TEST(OXParser, LargeTextNode_KeptWhole) {
    const std::size_t size = 50u * 1024 * 1024;
    String xml = u"<a>";
    xml.append(size, u'x');
    xml[3 + size / 2] = u'\x00e9';
    xml += u"</a>";
    COXParser parser;
    ASSERT_NE(parser.ParseText(xml), 0);
    const auto* a = static_cast<COXParserElement*>(parser.Root()->Object(0));
    const String& text = a->Object(0)->GetText();
    ASSERT_EQ(text.size(), size);
    EXPECT_EQ(text[size / 2], u'\x00e9');
    EXPECT_EQ(text.compare(0, 3, u"xxx"), 0);
}

TEST(XmlTextCodec, RoundTripsAnyCodeUnitsUpToNul) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        String text;
        // Some texts are long enough to cross the decoder's blocks, with ASCII runs and
        // surrogate pairs that may straddle a block's end.
        const int length = static_cast<int>(round % 4 == 0 ? random() % 3000 : random() % 40);
        while (static_cast<int>(text.size()) < length) {
            const unsigned pick = random() % 7;
            if (pick == 5) {
                text.append(1 + random() % 40, static_cast<char16_t>(u'a' + random() % 26));
                continue;
            }
            if (pick == 6) {
                text += static_cast<char16_t>(0xD800 + random() % 0x400);
                text += static_cast<char16_t>(0xDC00 + random() % 0x400);
                continue;
            }
            const unsigned value = pick == 0   ? 1 + random() % 0x7F
                                   : pick == 1 ? 0x80 + random() % 0x780
                                   : pick == 2 ? 0xD800 + random() % 0x800  // surrogates
                                               : 1 + random() % 0xFFFF;
            text += static_cast<char16_t>(value);
        }
        std::string bytes;
        AppendXmlBytes(text.data(), text.size(), bytes);
        EXPECT_EQ(XmlBytesToUtf16(bytes.data(), bytes.size()), text);
        // The byte form ends at a NUL, wherever it stands.
        const std::size_t cut = text.size() / 2;
        String withNul = text;
        withNul.insert(withNul.begin() + static_cast<std::ptrdiff_t>(cut), u'\0');
        bytes.clear();
        AppendXmlBytes(withNul.data(), withNul.size(), bytes);
        EXPECT_EQ(XmlBytesToUtf16(bytes.data(), bytes.size()), text.substr(0, cut));
    }
}

// Line ends turned while decoding give what decoding and then turning them gives.
TEST(XmlTextCodec, LineEndsTurnedWhileDecoding) {
    const auto turned = [](const String& text) {
        String out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != u'\r') {
                out += text[i];
            } else if (i + 1 == text.size() || (text[i + 1] != u'\n' && text[i + 1] != u'\r')) {
                out += u'\n';
            }
        }
        return out;
    };
    struct Case {
        std::string bytes;
        String text;
    } cases[] = {
        {"a\r\nb", u"a\nb"},
        {"a\rb", u"a\nb"},
        {"a\r\r\nb", u"a\nb"},
        {"a\r\rb", u"a\nb"},
        {"a\r", u"a\n"},
        {"\r\r", u"\n"},
        {"\xc3\xa9\r\xc3\xa9", u"\u00e9\n\u00e9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlBytesToUtf16(c.bytes.data(), c.bytes.size(), true), c.text) << c.bytes;
        EXPECT_EQ(XmlBytesToUtf16(c.bytes.data(), c.bytes.size()),
                  platform::Utf8ToUtf16(c.bytes));  // kept without the flag
    }
    // CRs at every place in and around the sixteen-byte runs and the decoder's blocks.
    std::mt19937 random(11);
    const char* pieces[] = {"\r", "\n", "\r\n", "abcdefghijklmno", "x", "\xc3\xa9"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % 6];
        const String plain = XmlBytesToUtf16(bytes.data(), bytes.size());
        EXPECT_EQ(XmlBytesToUtf16(bytes.data(), bytes.size(), true), turned(plain));
    }
}

TEST(XmlTextCodec, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        String text;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},
        {"\xc3", u"\uFFFD"},  // cut short at the end
        {"\xe2\x82", u"\uFFFD\uFFFD"},
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlBytesToUtf16(c.bytes.data(), c.bytes.size()), c.text);
    }
}

// ---- files -------------------------------------------------------------------------------

using OXParserFile = TempFolderTest;

TEST_F(OXParserFile, ParseFile_DetectsEncodingAndKeepsText) {
    const String xml =
        u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [\r\n]>\r<a v=\"1\r\n2\r3\r\r\n\">"
        u"caf\u00e9 &amp;\r\nline\r\r\n<!--c\r\nd--><![CDATA[e\rf]]><?p g\r\nh?>"
        u"<b>\r\n x\ry\r\n</b></a>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8.xml", platform::Utf16ToUtf8(xml)},
        {"utf8bom.xml", "\xef\xbb\xbf" + platform::Utf16ToUtf8(xml)},
        {"utf16.xml", Utf16LeWithMark(xml)},
        {"utf16nomark.xml", Utf16Le(xml)},
    };
    for (const Case& c : cases) {
        COXParser parser;
        ASSERT_NE(parser.ParseFile(m_Temp.Write(c.name, c.bytes)), 0) << c.name;
        const auto* a = parser.Root()->FindElement(u"a", false);
        ASSERT_NE(a, nullptr) << c.name;
        // Every line end reads as LF, wherever it stands; the reference stays as written.
        EXPECT_EQ(Describe(*parser.Root()),
                  "M'xml version=\"1.0\"' M'a [\n]' E(a)[T'caf\xc3\xa9 &amp;\nline\n' C'c\nd' "
                  "D'e\nf' P'p g\nh' E(b)[T'\n x\ny\n']]")
            << c.name;
        ASSERT_NE(a->FindAttribute(u"v", false), nullptr) << c.name;
        EXPECT_EQ(a->FindAttribute(u"v", false)->GetStringValue(), u"1\n2\n3\n") << c.name;
        String appended;
        a->FindAttribute(u"v", false)->AppendStringValue(appended);
        EXPECT_EQ(appended, u"1\n2\n3\n") << c.name;
        String trimmed;
        a->FindElement(u"b", false)->Object(0)->AppendTrimmedText(trimmed);
        EXPECT_EQ(trimmed, u"x\ny") << c.name;
    }
}

TEST_F(OXParserFile, ParseFile_UnusableFilesGiveZero) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.xml", ""},
        {"text.xml", "This is not XML at all.\n"},
        {"broken.xml", "<helpItems><command:command></helpItems>"},
        {"binary.xml", std::string("\x00\x01\x02\x03<a/>", 9)},
    };
    for (const Case& c : cases) {
        COXParser parser;
        EXPECT_EQ(parser.ParseFile(m_Temp.Write(c.name, c.bytes)), 0) << c.name;
        EXPECT_EQ(parser.Root()->NumObjects(), 0) << c.name;
    }
    COXParser parser;
    EXPECT_EQ(parser.ParseFile(m_Temp.Wide("missing.xml")), 0);
}

}  // namespace
}  // namespace pshelp
