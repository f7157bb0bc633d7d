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
#pragma once

#include <memory>
#include <vector>

#include "pshelp/types.h"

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
    // The characters of a text, CDATA, comment or other non-element object, as written.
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

    // The name as written, prefix included ("command:command"); "" for the document root.
    const String& GetName() const { return m_Name; }
    int NumObjects() const { return static_cast<int>(m_Objects.size()); }
    // Child object i in document order, or null outside 0 to NumObjects() - 1.
    COXParserObject* Object(int index) const;
    int NumAttributes() const { return static_cast<int>(m_Attributes.size()); }
    COXAttribute* Attribute(int index) const;

    // Follows a backslash path over direct children (first match in document order; names
    // compared without regard to case unless caseSensitive); a segment that matches nothing
    // is skipped. Returns the element matched by the last segment, or null.
    COXParserElement* FindElement(const String& path, bool caseSensitive) const;
    // The first attribute whose name matches, or null.
    COXAttribute* FindAttribute(const String& name, bool caseSensitive) const;

    void AddObject(std::unique_ptr<COXParserObject> object);
    void AddAttribute(std::unique_ptr<COXAttribute> attribute);

private:
    String m_Name;
    std::vector<std::unique_ptr<COXParserObject>> m_Objects;
    std::vector<std::unique_ptr<COXAttribute>> m_Attributes;
};

class COXParser {
public:
    COXParser();
    ~COXParser();
    COXParser(const COXParser&) = delete;
    COXParser& operator=(const COXParser&) = delete;

    // Loads the file through the script-text loader and parses it. Nonzero on success; zero
    // when the file is missing, unreadable or not well-formed XML.
    int ParseFile(const String& path);
    // Parses text already in memory (same rules). Nonzero on success.
    int ParseText(const String& text);
    // The document root: an element without a name whose children are the top-level objects.
    COXParserElement* Root() { return &m_Root; }

private:
    COXParserElement m_Root;
};

}  // namespace pshelp
