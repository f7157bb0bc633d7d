// ox_parser.h: the XML parser layer the MAML import walks: a document root, elements with
// their child objects in document order, text objects and attributes.
//
//   COXParser parser;
//   if (parser.ParseFile(path)) {
//       COXParserElement* items = parser.Root()->FindElement(u"helpItems", false);
//   }
//
// Text rules the page builder relies on: entity references stay as written (in text and in
// attribute values), whitespace-only text makes no object, element names keep their
// prefixes and case, comments, CDATA, processing instructions and declarations are objects
// of their own kinds.
//
// A parsed document is read lazily: an element makes objects for its children and
// attributes the first time they are asked for, so a walk pays only for what it visits.
// Objects stay valid until the parser parses again or is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "pshelp/types.h"

namespace pugi {
struct xml_node_struct;
}

namespace pshelp {

class COXParserElement;

class COXParserObject {
  public:
    enum Type { ELEMENT, TEXT, CDATA, COMMENT, PROCESSING_INSTRUCTION, MARKUP_DECLARATION };

    explicit COXParserObject(Type type) : m_Type(type) {}
    virtual ~COXParserObject() = default;
    COXParserObject(const COXParserObject&) = delete;
    COXParserObject& operator=(const COXParserObject&) = delete;

    Type GetType() const { return m_Type; }
    // The characters of a text, CDATA, comment or other non-element object, as written
    // ("" for an element). A processing instruction reads "target data"; a document type
    // declaration its content after "DOCTYPE"; the XML declaration "xml" and its attributes.
    const String& GetText() const { return m_Text; }
    void SetText(String text) { m_Text = std::move(text); }

  private:
    Type m_Type;
    String m_Text;
};

class COXAttribute {
  public:
    COXAttribute(String name, String value) : m_Name(std::move(name)), m_Value(std::move(value)) {}
    const String& GetName() const { return m_Name; }
    // The value exactly as written between its quotes.
    const String& GetStringValue() const { return m_Value; }

  private:
    String m_Name;
    String m_Value;
};

class COXParserElement : public COXParserObject {
  public:
    explicit COXParserElement(String name) : COXParserObject(ELEMENT), m_Name(std::move(name)) {}
    // Frees the subtree without recursion, so documents nested to any depth can be dropped.
    ~COXParserElement() override;

    // The name as written, prefix included ("command:command"); "" for the document root.
    const String& GetName() const { return m_Name; }
    int NumObjects() const;
    // Child object i in document order, or null outside 0 to NumObjects() - 1.
    COXParserObject* Object(int index) const;
    int NumAttributes() const;
    // Attribute i in document order, or null outside 0 to NumAttributes() - 1.
    COXAttribute* Attribute(int index) const;

    // Follows a backslash path over direct children (first match in document order; names
    // compared without regard to case unless caseSensitive); a segment that matches nothing
    // is skipped. Returns the element matched by the last segment, or null.
    COXParserElement* FindElement(const String& path, bool caseSensitive) const;
    // The first attribute whose name matches, or null.
    COXAttribute* FindAttribute(const String& name, bool caseSensitive) const;
    // True when a direct child element has this name (without regard to case). The same as
    // a one-segment FindElement that found something, without making a path.
    bool HasChildElement(const char16_t* name) const;

    void AddObject(std::unique_ptr<COXParserObject> object);
    void AddAttribute(std::unique_ptr<COXAttribute> attribute);

    // Makes this element stand for a parsed node whose children and attributes are read on
    // first use. Used by COXParser.
    void AttachSource(pugi::xml_node_struct* node);

  private:
    friend class COXParser;

    void ExpandObjects() const;
    void ExpandAttributes() const;
    // Drops every child and attribute and the parsed node.
    void Reset();
    // Deletes the objects and their subtrees with an explicit stack instead of recursion.
    static void ReleaseObjects(std::vector<std::unique_ptr<COXParserObject>>& objects);

    String m_Name;
    // The parsed node this element reads its children and attributes from, until each of
    // them has been expanded; null for elements built by hand.
    pugi::xml_node_struct* m_Source = nullptr;
    mutable bool m_ObjectsPending = false;
    mutable bool m_AttributesPending = false;
    mutable std::vector<std::unique_ptr<COXParserObject>> m_Objects;
    mutable std::vector<std::unique_ptr<COXAttribute>> m_Attributes;
};

class COXParser {
  public:
    COXParser();
    ~COXParser();
    COXParser(const COXParser&) = delete;
    COXParser& operator=(const COXParser&) = delete;

    // Loads the file through the script-text loader and parses it. Nonzero on success; zero
    // when the file is missing, unreadable or not well-formed XML (then the root is empty).
    int ParseFile(const String& path);
    // Parses text already in memory (same rules; the text ends at its first NUL, as loaded
    // text does). Nonzero on success.
    int ParseText(const String& text);
    // The document root: an element without a name whose children are the top-level objects.
    COXParserElement* Root() { return &m_Root; }

  private:
    struct Document;

    // Forgets the parsed document and empties the root.
    void Clear();

    // Declared before the root: the root's objects read from the document, so they go first.
    std::unique_ptr<Document> m_Document;
    COXParserElement m_Root;
};

}  // namespace pshelp
