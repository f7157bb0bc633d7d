// ox_builder.h: a document built in memory instead of parsed, node by node, and then read
// through the parser's objects exactly as a parsed one is (the same lazy objects, the same
// storage, freed all together with the parser's document).
//
//   COXParser parser;
//   COXDocumentBuilder builder(parser);   // parser.Root() reads the new document
//   const COXDocumentBuilder::Node item = builder.AppendElement(builder.Root(), "maml:para");
//   builder.AppendText(item, "Gets the &lt;item&gt;.");
//   const COXParserElement* para = parser.Root()->FindElement(u"maml:para", false);
//
// Names, texts and attribute values are UTF-8 and are kept as given: what a parsed document
// would hold as written, entity references included; nothing is escaped or decoded on the way
// in. A text ends at its first NUL, as a parsed one does. Read the document only once it is
// built: an element lists its children the first time they are asked for.
#pragma once

#include <string_view>

#include "xml/ox_parser.h"

namespace pugi {
struct xml_node_struct;
}

namespace pshelp {

class COXDocumentBuilder {
  public:
    // A node of the document being built; valid while the parser holds the document.
    class Node {
      public:
        Node() = default;
        // False for a null node.
        explicit operator bool() const { return m_Node != nullptr; }

      private:
        friend class COXDocumentBuilder;
        explicit Node(pugi::xml_node_struct* node) : m_Node(node) {}
        pugi::xml_node_struct* m_Node = nullptr;
    };

    // Starts an empty document in `parser`, forgetting the one it held.
    explicit COXDocumentBuilder(COXParser& parser);
    COXDocumentBuilder(const COXDocumentBuilder&) = delete;
    COXDocumentBuilder& operator=(const COXDocumentBuilder&) = delete;

    // The document node: what is appended to it are the children of parser.Root().
    Node Root() const { return m_Root; }
    // Appends a child element named `name` to `parent`; returns it.
    Node AppendElement(Node parent, const char* name);
    // Appends a text object to `parent`; an empty text appends nothing.
    void AppendText(Node parent, std::string_view text);
    // Appends an attribute to `element`.
    void AppendAttribute(Node element, const char* name, std::string_view value);

  private:
    Node m_Root;
};

}  // namespace pshelp
