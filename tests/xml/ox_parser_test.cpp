// ox_parser_test.cpp: the parser layer: object kinds and text as written, attributes,
// FindElement paths, malformed input, deep and large documents, loading from files.
#include "xml/ox_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/bytes.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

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
        ASSERT_TRUE(parser.ParseText(text::Utf8ToUtf16(c.xml))) << c.xml;
        EXPECT_EQ(Describe(*parser.Root()), c.tree) << c.xml;
        EXPECT_EQ(parser.Root()->GetName(), u"");
    }
}

TEST(OXParser, ParseText_OddCodeUnitsSurviveExactly) {
    // A lone surrogate and a C1 control character come back unchanged.
    const String text = String(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC01) + u"\u0085c";
    COXParser parser;
    ASSERT_TRUE(parser.ParseText(u"<a>" + text + u"</a>"));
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
        ASSERT_TRUE(parser.ParseText(u"<a>" + c.text + u"</a><b>" + c.text + u"</b>"));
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
    ASSERT_TRUE(
        parser.ParseText(u"<a required=\"True\" b='&amp;&quot; x' Pos=\"  1\t2\n3 \" e=''/>"));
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
    ASSERT_TRUE(
        parser.ParseText(u"<root>"
                         u"<x><deep id='deep'/></x>"
                         u"<Details id='d1'><Name id='n1'/></Details>"
                         u"<details id='d2'><name id='n2'/></details>"
                         u"<name id='top'/>"
                         u"</root>"));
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

const char* StatusName(ParseStatus status) {
    switch (status) {
        case ParseStatus::Ok:
            return "Ok";
        case ParseStatus::FileNotReadable:
            return "FileNotReadable";
        case ParseStatus::Empty:
            return "Empty";
        case ParseStatus::NotXml:
            return "NotXml";
        case ParseStatus::Malformed:
            return "Malformed";
    }
    return "?";
}

// "Status line:column", the part of a result the tables below compare.
std::string Place(const ParseResult& result) {
    return std::string(StatusName(result.status)) + " " + std::to_string(result.line) + ":" +
           std::to_string(result.column);
}

TEST(OXParser, ParseText_RejectedTextTellsWhyAndLeavesRootEmpty) {
    struct Case {
        const char* xml;
        const char* place;
    } cases[] = {
        {"", "Empty 0:0"},
        {"   \n ", "NotXml 2:1"},
        {"plain text, not XML", "NotXml 1:19"},
        {"garbage<", "NotXml 1:8"},
        {"<a>", "Malformed 1:3"},
        {"<a></b>", "Malformed 1:6"},
        {"<a><b></a></b>", "Malformed 1:9"},
        {"<a b=1/>", "Malformed 1:6"},
        {"<1a/>", "Malformed 1:2"},
        {"<a>< b</a>", "Malformed 1:5"},
        {"<!-- only a comment -->", "Malformed 1:23"},
        {"<a b='x/>", "Malformed 1:7"},
        {"<a><![CDATA[x</a>", "Malformed 1:17"},
    };
    for (const Case& c : cases) {
        COXParser parser;
        ASSERT_TRUE(parser.ParseText(u"<ok>first</ok>"));
        const ParseResult result = parser.ParseText(text::Utf8ToUtf16(c.xml));
        EXPECT_FALSE(result) << c.xml;
        EXPECT_EQ(Place(result), c.place) << c.xml;
        // The parser's description comes with every text it rejected, and only then.
        EXPECT_EQ(*result.description == '\0', result.status == ParseStatus::Empty) << c.xml;
        EXPECT_EQ(parser.Root()->NumObjects(), 0) << c.xml;
    }
    const ParseResult ok = COXParser().ParseText(u"<a/>");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Place(ok), "Ok 0:0");
    EXPECT_STREQ(ok.description, "");
}

// The line counts LF, CR LF and lone CR as one line end each, and drops a CR before another
// CR as the text loader does (CR CR LF is one line end); the column counts characters,
// whatever their length in bytes. The error of each case is the end tag </b> not matching
// its <c>: the parser stops at the name after "</".
TEST(OXParser, ParseText_ErrorPlace_CountsLineEndsAndCharacters) {
    struct Case {
        const char* xml;
        const char* place;
        std::size_t offset;
    } cases[] = {
        {"<a>\n<c>\n</b></a>", "Malformed 3:3", 10},
        {"<a>\r\n<c>\r\n</b></a>", "Malformed 3:3", 12},
        {"<a>\r<c>\r</b></a>", "Malformed 3:3", 10},
        {"<a>\r\r\n\n\r<c></b></a>", "Malformed 4:6", 13},
        {"\n\n\n<a><c>\t</b></a>", "Malformed 4:10", 12},
        // Two, three and four bytes a character: still one column each.
        {"<a><c>\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80</b></a>", "Malformed 1:12", 17},
        {"<a>\xc3\xa9\n\xe4\xb8\xad<c></b></a>", "Malformed 2:7", 14},
    };
    for (const Case& c : cases) {
        const ParseResult result = COXParser().ParseText(text::Utf8ToUtf16(c.xml));
        EXPECT_EQ(Place(result), c.place) << c.xml;
        EXPECT_EQ(result.offset, c.offset) << c.xml;
        EXPECT_STREQ(result.description, "Start-end tags mismatch") << c.xml;
    }
    // A text cut short: the parser stops on its last character.
    const ParseResult result = COXParser().ParseText(u"<a>\n  <b>text");
    EXPECT_EQ(Place(result), "Malformed 2:9");
    EXPECT_EQ(result.offset, 12u);
}

TEST(OXParser, ParseText_EndsAtFirstNul) {
    COXParser parser;
    const String text = String(u"<a>x</a>") + u'\0' + u"<<garbage";
    ASSERT_TRUE(parser.ParseText(text));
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
        ASSERT_TRUE(parser.ParseText(xml));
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
        ASSERT_TRUE(parser.ParseText(u"<a/>"));
        EXPECT_EQ(Describe(*parser.Root()), "E(a)");
        ASSERT_TRUE(parser.ParseText(xml));
        element = parser.Root();
        while (element->NumObjects() > 0 &&
               element->Object(0)->GetType() == COXParserObject::ELEMENT) {
            element = static_cast<const COXParserElement*>(element->Object(0));
        }
    }  // destroyed fully expanded

    // Releasing an element frees what is below it without recursion too, whether its
    // objects were made or not.
    {
        const int deeper = 1000000;
        String deepXml = u"<r>";
        for (int i = 0; i < deeper; ++i) deepXml += u"<e>";
        for (int i = 0; i < deeper; ++i) deepXml += u"</e>";
        deepXml += u"<after/></r>";
        COXParser parser;
        ASSERT_TRUE(parser.ParseText(deepXml));
        COXParserElement* r = parser.Root()->FindElement(u"r", true);
        ASSERT_NE(r, nullptr);
        auto* top = static_cast<COXParserElement*>(r->Object(0));
        COXParserElement* element = top;
        for (int i = 0; i < 1000; ++i) element = static_cast<COXParserElement*>(element->Object(0));
        top->ReleaseContent();
        EXPECT_EQ(top->NumObjects(), 0);
        EXPECT_EQ(Describe(*r), "E(e) E(after)");
    }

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
    ASSERT_TRUE(parser.ParseText(u"<r><decodedLongName/><text/><added/><attribute/><all/></r>"));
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
    ASSERT_TRUE(parser.ParseText(u"<a/>"));  // drops the first document
    EXPECT_EQ(Describe(*parser.Root()), "E(a)");
}

// An importer releases each item once its page is built: the item is left empty with its
// name, the items after it read exactly as in a document nothing was released from, and what
// came to hold memory below a released item is freed once (the sanitizers see a leak or a
// second free here).
TEST(OXParser, ReleaseContent_EmptiesTheElementAndLeavesTheRestAsParsed) {
    const String xml =
        u"<r><i n='1'>lead<b x='y'>t<c/></b><!--note--><?pi data?>tail</i>"
        u"<i n='2'><\u00fcber k='\u00e4'>x</\u00fcber><set/><add/></i>"
        u"<i><![CDATA[raw]]><d><e><f>deep</f></e></d></i><other>kept</other></r>";
    COXParser reference;
    ASSERT_TRUE(reference.ParseText(xml));
    const COXParserElement* referenceRoot = reference.Root()->FindElement(u"r", true);
    ASSERT_NE(referenceRoot, nullptr);

    COXParser parser;
    ASSERT_TRUE(parser.ParseText(xml));
    COXParserElement* root = parser.Root()->FindElement(u"r", true);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->NumObjects(), 4);
    for (int i = 0; i < 3; ++i) {
        auto* item = static_cast<COXParserElement*>(root->Object(i));
        const auto* expected = static_cast<const COXParserElement*>(referenceRoot->Object(i));
        EXPECT_EQ(Describe(*item), Describe(*expected)) << i;
        // Memory of their own below the item, and on the item itself.
        for (int j = 0; j < item->NumObjects(); ++j) {
            COXParserObject* object = item->Object(j);
            (void)object->GetText();
            if (object->GetType() != COXParserObject::ELEMENT) continue;
            auto* child = static_cast<COXParserElement*>(object);
            (void)child->GetName();
            for (int k = 0; k < child->NumAttributes(); ++k) {
                (void)child->Attribute(k)->GetName();
                (void)child->Attribute(k)->GetStringValue();
            }
            if (child->HasName(u"set")) child->SetText(String(100, u's'));
            if (child->HasName(u"add")) {
                child->AddObject(std::make_unique<COXParserElement>(u"addedByHandWithALongName"));
            }
        }
        if (i == 1) item->AddAttribute(std::make_unique<COXAttribute>(u"hand", u"made"));
        item->ReleaseContent();
        EXPECT_EQ(item->NumObjects(), 0) << i;
        EXPECT_EQ(item->NumAttributes(), 0) << i;
        EXPECT_EQ(item->FindElement(u"b", false), nullptr) << i;
        EXPECT_EQ(item->FindAttribute(u"n", false), nullptr) << i;
        EXPECT_EQ(item->GetName(), u"i") << i;
        item->ReleaseContent();  // a second time: nothing more to free
        EXPECT_EQ(item->NumObjects(), 0) << i;
    }
    EXPECT_EQ(Describe(*root), "E(i) E(i) E(i) E(other)[T'kept']");

    // The root of a document can be released too; then the parser parses again as before.
    parser.Root()->ReleaseContent();
    EXPECT_EQ(Describe(*parser.Root()), "");
    ASSERT_TRUE(parser.ParseText(xml));
    EXPECT_EQ(Describe(*parser.Root()), Describe(*reference.Root()));

    // An element built by hand keeps what was added to it.
    COXParserElement byHand(u"h");
    byHand.AddObject(std::make_unique<COXParserElement>(u"child"));
    byHand.ReleaseContent();
    EXPECT_EQ(byHand.NumObjects(), 1);
}

TEST(OXParser, LargeTextNode_KeptWhole) {
    const std::size_t size = 50u * 1024 * 1024;
    String xml = u"<a>";
    xml.append(size, u'x');
    xml[3 + size / 2] = u'\x00e9';
    xml += u"</a>";
    COXParser parser;
    ASSERT_TRUE(parser.ParseText(xml));
    const auto* a = static_cast<COXParserElement*>(parser.Root()->Object(0));
    const String& text = a->Object(0)->GetText();
    ASSERT_EQ(text.size(), size);
    EXPECT_EQ(text[size / 2], u'\x00e9');
    EXPECT_EQ(text.compare(0, 3, u"xxx"), 0);
}

// ---- files -------------------------------------------------------------------------------

using OXParserFile = TempFolderTest;

// One text as a file in each encoding the loader tells apart.
struct EncodedFile {
    const char* name;
    std::string bytes;
};
std::vector<EncodedFile> EncodedFiles(const String& xml) {
    return {
        {"utf8.xml", text::Utf16ToUtf8(xml)},
        {"utf8bom.xml", "\xef\xbb\xbf" + text::Utf16ToUtf8(xml)},
        {"utf16.xml", Utf16LeWithMark(xml)},
        {"utf16nomark.xml", Utf16Le(xml)},
    };
}

TEST_F(OXParserFile, ParseFile_DetectsEncodingAndKeepsText) {
    const String xml =
        u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [\r\n]>\r<a v=\"1\r\n2\r3\r\r\n\">"
        u"caf\u00e9 &amp;\r\nline\r\r\n<!--c\r\nd--><![CDATA[e\rf]]><?p g\r\nh?>"
        u"<b>\r\n x\ry\r\n</b></a>\r\n";
    for (const EncodedFile& c : EncodedFiles(xml)) {
        COXParser parser;
        ASSERT_TRUE(parser.ParseFile(m_Temp.Write(c.name, c.bytes))) << c.name;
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

TEST_F(OXParserFile, ParseFile_UnusableFilesTellWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        ParseStatus status;
    } cases[] = {
        {"empty.xml", "", ParseStatus::Empty},
        {"mark.xml", "\xef\xbb\xbf", ParseStatus::Empty},
        {"text.xml", "This is not XML at all.\n", ParseStatus::NotXml},
        {"broken.xml", "<helpItems><command:command></helpItems>", ParseStatus::Malformed},
        // The text ends at its first NUL, so this one has none.
        {"binary.xml", std::string("\x00\x01\x02\x03<a/>", 9), ParseStatus::Empty},
    };
    for (const Case& c : cases) {
        COXParser parser;
        const ParseResult result = parser.ParseFile(m_Temp.Write(c.name, c.bytes));
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(parser.Root()->NumObjects(), 0) << c.name;
    }
    std::filesystem::create_directory(m_Temp.Path("folder.xml"));
    for (const char* name : {"missing.xml", "folder.xml"}) {
        COXParser parser;
        const ParseResult result = parser.ParseFile(m_Temp.Wide(name));
        EXPECT_EQ(Place(result), "FileNotReadable 0:0") << name;
    }
}

// A UTF-8 file is parsed in its own bytes with its own line ends, other files as decoded text
// with LF: the error is on the same line and column in every encoding, and the offset of a
// UTF-8 file counts its bytes after the mark.
TEST_F(OXParserFile, ParseFile_ErrorPlace_SameInEveryEncoding) {
    const String xml = u"<?xml version=\"1.0\"?>\r\n<a>\r\r\n  <b>caf\u00e9\r</c>\r\n</a>\r\n";
    for (const EncodedFile& c : EncodedFiles(xml)) {
        COXParser parser;
        const ParseResult result = parser.ParseFile(m_Temp.Write(c.name, c.bytes));
        EXPECT_EQ(Place(result), "Malformed 4:3") << c.name;
        EXPECT_STREQ(result.description, "Start-end tags mismatch") << c.name;
    }
    COXParser parser;
    const std::string utf8 = text::Utf16ToUtf8(xml);
    EXPECT_EQ(parser.ParseFile(m_Temp.Write("offset.xml", "\xef\xbb\xbf" + utf8)).offset,
              utf8.find("c>"));
}

}  // namespace
}  // namespace pshelp
