// ox_parser.h: the XML parser layer the MAML import walks: a document root, elements with
// their child objects in document order, text objects and attributes.
//
//   COXParser parser;
//   if (parser.ParseFile(path)) {   // a ParseResult: tests true on success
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
// Objects stay valid until the parser parses again, is cleared or destroyed, or an element
// above them is released (ReleaseContent: a walk that is done with a part of the document
// for good gives its memory back).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "pshelp/types.h"

namespace pugi {
struct xml_node_struct;
}

namespace pshelp {

class COXParserElement;

namespace xml_detail {
struct Document;
template <typename T>
class Pool;
}  // namespace xml_detail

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
    const String& GetText() const {
        if (m_TextSource) DecodeText();
        return m_Text;
    }
    void SetText(String text) {
        m_Text = std::move(text);
        m_TextSource = nullptr;
        if (m_Type == ELEMENT) NoteElementOwnsMemory();
    }
    // Appends GetText() without the blanks (space, tab, CR, LF) at its start and end.
    void AppendTrimmedText(String& out) const;

  private:
    friend struct xml_detail::Document;
    friend class COXParserElement;
    friend class xml_detail::Pool<COXParserObject>;

    // A blank object, holding no memory: what a document's storage keeps in a free place.
    COXParserObject() : m_Type(TEXT) {}
    void DecodeText() const;
    // Tells a parsed element's document that the element now holds memory of its own.
    void NoteElementOwnsMemory();

    Type m_Type;
    // The parsed characters still have the file's line ends (see xml_detail::Document).
    bool m_RawLineEnds = false;
    // Made in a document's storage (not the root, nor an object built by hand).
    bool m_Pooled = false;
    mutable String m_Text;
    // The parsed characters, until they are first asked for (many texts are only ever
    // appended to a page, straight from here), or null.
    mutable const char* m_TextSource = nullptr;
};

class COXAttribute {
  public:
    COXAttribute(String name, String value) : m_Name(std::move(name)), m_Value(std::move(value)) {}
    COXAttribute(const COXAttribute&) = delete;
    COXAttribute& operator=(const COXAttribute&) = delete;

    const String& GetName() const {
        if (m_NameSource) DecodeName();
        return m_Name;
    }
    // The value exactly as written between its quotes.
    const String& GetStringValue() const {
        if (m_ValueSource) DecodeValue();
        return m_Value;
    }
    // Appends GetStringValue().
    void AppendStringValue(String& out) const;

  private:
    friend struct xml_detail::Document;
    friend class xml_detail::Pool<COXAttribute>;

    // An attribute of a parsed document, filled in by the document.
    COXAttribute() = default;
    void DecodeName() const;
    void DecodeValue() const;

    mutable String m_Name;
    // A parsed name not yet read (lookups compare these bytes): its UTF-8 text in the
    // document.
    mutable const char* m_NameSource = nullptr;
    mutable String m_Value;
    // A parsed value not yet read: its UTF-8 text in the document, with the file's line ends
    // when m_RawLineEnds.
    mutable const char* m_ValueSource = nullptr;
    bool m_RawLineEnds = false;
    // Made in a document's storage (not built by hand).
    bool m_Pooled = false;
};

namespace xml_detail {
struct AddedObjects;
}  // namespace xml_detail

class COXParserElement : public COXParserObject {
  public:
    explicit COXParserElement(String name);
    // Frees what was added by hand without recursion, so trees nested to any depth can be
    // dropped. Objects of a parsed document belong to the parser.
    ~COXParserElement() override;

    // The name as written, prefix included ("command:command"); "" for the document root.
    const String& GetName() const {
        if (m_NameSource) DecodeName();
        return m_Name;
    }
    // True when the name is `name` without regard to case.
    bool HasName(const char16_t* name) const;
    int NumObjects() const {
        if (m_ObjectsPending) ExpandObjects();
        return m_ObjectCount;
    }
    // Child object i in document order, or null outside 0 to NumObjects() - 1.
    COXParserObject* Object(int index) const {
        if (m_ObjectsPending) ExpandObjects();
        return index >= 0 && index < m_ObjectCount ? m_Objects[index] : nullptr;
    }
    int NumAttributes() const {
        if (m_AttributesPending) ExpandAttributes();
        return m_AttributeCount;
    }
    // Attribute i in document order, or null outside 0 to NumAttributes() - 1.
    COXAttribute* Attribute(int index) const {
        if (m_AttributesPending) ExpandAttributes();
        return index >= 0 && index < m_AttributeCount ? m_Attributes[index] : nullptr;
    }

    // Follows a backslash path over direct children (first match in document order; names
    // compared without regard to case unless caseSensitive); a segment that matches nothing
    // is skipped. Returns the element matched by the last segment, or null.
    COXParserElement* FindElement(const String& path, bool caseSensitive) const;
    COXParserElement* FindElement(const char16_t* path, bool caseSensitive) const;
    // The first attribute whose name matches, or null.
    COXAttribute* FindAttribute(const String& name, bool caseSensitive) const;
    COXAttribute* FindAttribute(const char16_t* name, bool caseSensitive) const;
    // True when a direct child element has this name (without regard to case): a
    // one-segment FindElement that finds something.
    bool HasChildElement(const char16_t* name) const;

    // Appends a child object or an attribute; null is ignored.
    void AddObject(std::unique_ptr<COXParserObject> object);
    void AddAttribute(std::unique_ptr<COXAttribute> attribute);

    // Empties an element of a parsed document for good: the objects made for everything
    // below it (children, attributes, their descendants) and the parsed nodes they were made
    // from are freed, and their storage serves the objects made next. The element keeps its
    // name and has no objects and no attributes from then on; pointers to anything that was
    // below it are invalid. Nothing happens to an element built by hand.
    void ReleaseContent();

  private:
    friend class COXParser;
    friend class COXParserObject;
    friend struct xml_detail::Document;
    friend class xml_detail::Pool<COXParserElement>;

    // An element of a parsed document, filled in by the document.
    COXParserElement();

    void DecodeName() const;
    // Parsed elements are freed with their document without running their destructors,
    // except those that came to hold memory of their own (a decoded name, added objects, a
    // text): these are listed with the document here, once.
    void NoteOwnsMemory() const;
    void ExpandObjects() const;
    void ExpandAttributes() const;
    // `Key` is a counted name or one that ends at its first NUL (xml_detail).
    template <typename Key>
    COXParserElement* FindPath(const Key& path, bool caseSensitive) const;
    template <typename Key>
    COXAttribute* FindAttributeNamed(const Key& name, bool caseSensitive) const;
    // Makes this element stand for a parsed node whose children and attributes are made on
    // first use, in the document's storage.
    void AttachSource(xml_detail::Document* document, pugi::xml_node_struct* node);
    xml_detail::AddedObjects& Added();
    // Deletes what was added by hand below an element with an explicit stack: every element
    // is emptied before it is deleted, so no destructor recurses.
    static void ReleaseAdded(std::unique_ptr<xml_detail::AddedObjects>& added);
    // Drops every child and attribute and the parsed node.
    void Reset();

    mutable String m_Name;
    // A parsed name not yet read (lookups compare these bytes): its UTF-8 text in the
    // document.
    mutable const char* m_NameSource = nullptr;
    // The document and parsed node this element reads its children and attributes from,
    // until each of them has been expanded; null for elements built by hand.
    xml_detail::Document* m_Document = nullptr;
    pugi::xml_node_struct* m_Source = nullptr;
    mutable bool m_ObjectsPending = false;
    mutable bool m_AttributesPending = false;
    // Listed with the document as holding memory (pooled elements only), at this place.
    mutable bool m_OwnsMemory = false;
    mutable std::size_t m_OwnerIndex = 0;
    // The children and attributes in document order: arrays in the document's storage, or
    // the lists of what was added by hand.
    mutable COXParserObject* const* m_Objects = nullptr;
    mutable COXAttribute* const* m_Attributes = nullptr;
    mutable int m_ObjectCount = 0;
    mutable int m_AttributeCount = 0;
    // What AddObject and AddAttribute were given; made on first use.
    std::unique_ptr<xml_detail::AddedObjects> m_Added;
};

// How a parse ended.
enum class ParseStatus {
    Ok,
    // ParseFile only: the file could not be opened (missing, a folder, no access) or its text
    // could not be loaded.
    FileNotReadable,
    // There is no text: an empty file, a byte order mark alone, or a NUL first.
    Empty,
    // The parser rejected a text whose first character other than a blank (space, tab, CR,
    // LF) is not '<': no markup at all, most likely.
    NotXml,
    // The parser rejected the markup.
    Malformed,
};

// The outcome of a parse: its status and, for a text the parser rejected (NotXml, Malformed),
// the parser's description and the place where it stopped. Tests true when the parse
// succeeded.
//
//   if (const ParseResult result = parser.ParseFile(path); !result)
//       report(result.description, result.line, result.column);
struct ParseResult {
    ParseStatus status = ParseStatus::Ok;
    // The parser's description of the error ("Start-end tags mismatch"), a static text; ""
    // unless the status is NotXml or Malformed.
    const char* description = "";
    // Where the parser stopped, as a byte offset into the UTF-8 text it parsed (at most the
    // text's length): for a file held as UTF-8, the file's bytes after its byte order mark;
    // for text in any other encoding (and for ParseText), the UTF-8 form of the decoded text,
    // whose line ends are LF. 0 unless the status is NotXml or Malformed.
    std::size_t offset = 0;
    // The line and column of that offset, both counted from 1; 0 unless the status is NotXml
    // or Malformed (and when a file could not be read again to place the error). Lines end
    // where the text loader puts an LF: at LF, and at a CR that is followed by neither LF
    // nor another CR (CR LF, a lone CR and CR CR LF each end one line). The column counts
    // characters (code points: a tab, or a character beyond U+FFFF, is one), not bytes, so
    // line and column are the same in every encoding. An offset on a line end, or at the
    // end of the text, gives the column after the line's last character.
    int line = 0;
    int column = 0;

    explicit operator bool() const { return status == ParseStatus::Ok; }
};

class COXParser {
  public:
    COXParser();
    ~COXParser();
    COXParser(const COXParser&) = delete;
    COXParser& operator=(const COXParser&) = delete;

    // Loads the file through the script-text loader and parses it. On failure (the file is
    // missing or unreadable, holds no text or no well-formed XML) the root is empty and the
    // result tells why.
    ParseResult ParseFile(const String& path);
    // The same for the bytes of a file held in memory (an archive's member), named `name`;
    // FileNotReadable never. The bytes must outlive the call only.
    ParseResult ParseBytes(const void* data, std::size_t size, const String& name);
    // Parses text already in memory (same rules; the text ends at its first NUL, as loaded
    // text does). Never FileNotReadable.
    ParseResult ParseText(const String& text);
    // The document root: an element without a name whose children are the top-level objects.
    COXParserElement* Root() { return &m_Root; }
    // Forgets the parsed document and empties the root, freeing the document's memory.
    void Clear();

  private:
    friend class COXDocumentBuilder;

    // ParseFile's steps over a reader that `open` opens (once more to place an error).
    template <typename Open>
    ParseResult ParseFrom(const Open& open);

    // Parses `size` bytes of the byte form in place; they belong to `document`. A failure
    // gives the parser's status and offset only: the parse has overwritten bytes of the text,
    // so the caller, who can reach the text as it was, fills in the rest (Located).
    ParseResult Parse(std::unique_ptr<xml_detail::Document> document, char* bytes,
                      std::size_t size);
    // Forgets the parsed document and starts an empty one that a builder fills in; returns
    // its document node.
    pugi::xml_node_struct* StartDocument();

    // Declared before the root, which points into it.
    std::unique_ptr<xml_detail::Document> m_Document;
    COXParserElement m_Root;
};

}  // namespace pshelp
