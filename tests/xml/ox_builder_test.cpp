// ox_builder_test.cpp: a document built node by node reads through the parser's objects as
// the same document parsed does, keeps its texts as given, and is freed with the parser.
#include "xml/ox_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"
#include "xml/ox_parser.h"

namespace pshelp {
namespace {

using test_support::Utf8;

// Elements as E(name){attributes}[children], texts as T'..'.
std::string Describe(const COXParserElement& element) {
    std::string out;
    for (int i = 0; i < element.NumObjects(); ++i) {
        const COXParserObject* object = element.Object(i);
        if (i) out += ' ';
        // Everything that is not an element prints as T, so this picture does not tell a comment
        // or CDATA from text.
        if (object->GetType() != COXParserObject::ELEMENT) {
            out += "T'" + Utf8(object->GetText()) + "'";
            continue;
        }
        const auto& child = static_cast<const COXParserElement&>(*object);
        out += "E(" + Utf8(child.GetName()) + ")";
        for (int a = 0; a < child.NumAttributes(); ++a) {
            // The first attribute opens the brace and later ones follow a comma, giving
            // {required=true,aliases=a &amp; b}; an element without attributes gets no braces at
            // all.
            out += (a ? "," : "{") + Utf8(child.Attribute(a)->GetName()) + "=" +
                   Utf8(child.Attribute(a)->GetStringValue());
        }
        if (child.NumAttributes()) out += "}";
        // One call nests per level of elements, so this must not be run on a very deep tree; the
        // test with 100000 levels walks down in a loop instead.
        if (child.NumObjects()) out += "[" + Describe(child) + "]";
    }
    return out;
}

TEST(OXDocumentBuilder, BuiltDocument_ReadsAsTheSameDocumentParsed) {
    COXParser parser;
    {
        // The block ends the builder before the tree is read, so what it built has to live on in
        // the parser.
        COXDocumentBuilder tree(parser);
        const COXDocumentBuilder::Node item = tree.AppendElement(tree.Root(), "command:command");
        const COXDocumentBuilder::Node name = tree.AppendElement(item, "maml:name");
        tree.AppendText(name, u8"Get-\u00dcber");
        // The item is used as a parent again after its first child was filled, so a node stays
        // valid while others are appended.
        const COXDocumentBuilder::Node para = tree.AppendElement(item, "maml:para");
        tree.AppendAttribute(para, "required", "true");
        // References are passed as written and are neither decoded nor escaped again, just as the
        // parser keeps them.
        tree.AppendAttribute(para, "aliases", "a &amp; b");
        tree.AppendText(para, "x &lt; y");
        tree.AppendText(para, "");  // appends nothing
        tree.AppendElement(para, "empty");
        tree.AppendText(para, " tail ");
    }
    COXParser reference;
    ASSERT_TRUE(reference.ParseText(
        u"<command:command><maml:name>Get-\u00dcber</maml:name>"
        u"<maml:para required=\"true\" aliases=\"a &amp; b\">x &lt; y<empty/> tail </maml:para>"
        u"</command:command>"));
    EXPECT_EQ(Describe(*parser.Root()), Describe(*reference.Root()));
    // The literal is checked as well because two equal pictures could both be wrong, for instance
    // both empty.
    EXPECT_EQ(Describe(*parser.Root()),
              "E(command:command)[E(maml:name)[T'Get-\u00dcber'] "
              "E(maml:para){required=true,aliases=a &amp; b}[T'x &lt; y' E(empty) T' tail ']]");

    COXParserElement* para = parser.Root()->FindElement(u"COMMAND:command\\maml:para", false);
    ASSERT_NE(para, nullptr);
    ASSERT_NE(para->FindAttribute(u"Aliases", false), nullptr);
    String trimmed;
    // Index 2 is " tail ": the text "x &lt; y" is 0 and the element is 1, since the empty text
    // made no object.
    para->Object(2)->AppendTrimmedText(trimmed);
    EXPECT_EQ(trimmed, u"tail");

    // Markup a parsed text could not hold is kept as given; a text ends at its first NUL.
    {
        // A new builder on the same parser starts a new document: the picture below no longer
        // holds command:command.
        COXDocumentBuilder tree(parser);
        const COXDocumentBuilder::Node code = tree.AppendElement(tree.Root(), "dev:code");
        tree.AppendText(code, "<pre><code>a</code></pre>");
        // The length 7 counts the NUL and "off", which a plain literal would lose before the
        // builder saw them. The text stays an object of its own and is not joined to the one
        // before.
        tree.AppendText(code, std::string_view("cut\0off", 7));
    }
    EXPECT_EQ(Describe(*parser.Root()), "E(dev:code)[T'<pre><code>a</code></pre>' T'cut']");

    // A part released gives its memory back; the rest stays as built.
    parser.Root()->FindElement(u"dev:code", false)->ReleaseContent();
    // The released element keeps its name and its place under the root.
    EXPECT_EQ(Describe(*parser.Root()), "E(dev:code)");
}

TEST(OXDocumentBuilder, DeepDocument_ReadAndFreedWithoutRecursion) {
    const int depth = 100000;
    COXParser parser;
    {
        COXDocumentBuilder tree(parser);
        COXDocumentBuilder::Node node = tree.Root();
        // Each element becomes the parent of the next, so node ends as the innermost one and takes
        // the text.
        for (int i = 0; i < depth; ++i) node = tree.AppendElement(node, "e");
        tree.AppendText(node, "bottom");
    }
    const COXParserElement* element = parser.Root();
    int levels = 0;
    // The count is tested first so that Object(0) exists. The walk stops at the innermost element,
    // whose one object is the text, after 100000 steps.
    while (element->NumObjects() == 1 &&
           element->Object(0)->GetType() == COXParserObject::ELEMENT) {
        element = static_cast<const COXParserElement*>(element->Object(0));
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(element->Object(0)->GetText(), u"bottom");
    // Releasing the outermost element frees the 99999 below it, and only then is the recursive
    // Describe shallow enough to call.
    static_cast<COXParserElement*>(parser.Root()->Object(0))->ReleaseContent();
    EXPECT_EQ(Describe(*parser.Root()), "E(e)");
}

}  // namespace
}  // namespace pshelp
