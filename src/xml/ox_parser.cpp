// ox_parser.cpp: the parser layer on pugixml. The UTF-16 text is turned into UTF-8 once and
// parsed in place without decoding entity references or line ends; elements read their
// children from the parsed nodes on first use.
#include "xml/ox_parser.h"

#include <cstring>
#include <pugixml.hpp>

#include "platform/platform.h"
#include "textio/text_file.h"
#include "xml/xml_text_codec.h"

namespace pshelp {

namespace {

// Kept as they are: entity references (no parse_escapes), line ends (no parse_eol),
// attribute white space (no parse_wconv_attribute, parse_wnorm_attribute). Whitespace-only
// text makes no node (no parse_ws_pcdata); the other kinds of markup are kept as nodes.
constexpr unsigned int kParseOptions = pugi::parse_pi | pugi::parse_comments | pugi::parse_cdata |
                                       pugi::parse_declaration | pugi::parse_doctype;

String Decode(const char* text) { return XmlBytesToUtf16(text, std::strlen(text)); }

bool SameName(const char16_t* a, std::size_t aSize, const char16_t* b, std::size_t bSize,
              bool caseSensitive) {
    if (aSize != bSize) return false;
    for (std::size_t i = 0; i < aSize; ++i) {
        if (a[i] == b[i]) continue;
        if (caseSensitive || platform::ToUpper(a[i]) != platform::ToUpper(b[i])) return false;
    }
    return true;
}

// The text a non-element node shows as an object.
String NodeText(const pugi::xml_node& node) {
    switch (node.type()) {
        case pugi::node_pi: {
            String text = Decode(node.name());
            const char* data = node.value();
            if (*data) text += u' ' + Decode(data);
            return text;
        }
        case pugi::node_declaration: {
            String text = Decode(node.name());
            for (pugi::xml_attribute attribute : node.attributes()) {
                text += u' ' + Decode(attribute.name()) + u"=\"" + Decode(attribute.value()) + u'"';
            }
            return text;
        }
        default:
            return Decode(node.value());
    }
}

std::unique_ptr<COXParserObject> MakeObject(const pugi::xml_node& node) {
    COXParserObject::Type type;
    switch (node.type()) {
        case pugi::node_element: {
            auto element = std::make_unique<COXParserElement>(Decode(node.name()));
            element->AttachSource(node.internal_object());
            return element;
        }
        case pugi::node_pcdata:
            type = COXParserObject::TEXT;
            break;
        case pugi::node_cdata:
            type = COXParserObject::CDATA;
            break;
        case pugi::node_comment:
            type = COXParserObject::COMMENT;
            break;
        case pugi::node_pi:
            type = COXParserObject::PROCESSING_INSTRUCTION;
            break;
        case pugi::node_declaration:
        case pugi::node_doctype:
            type = COXParserObject::MARKUP_DECLARATION;
            break;
        default:
            return nullptr;
    }
    auto object = std::make_unique<COXParserObject>(type);
    object->SetText(NodeText(node));
    return object;
}

}  // namespace

// ---- COXParserElement ------------------------------------------------------------------

COXParserElement::~COXParserElement() { ReleaseObjects(m_Objects); }

void COXParserElement::ReleaseObjects(std::vector<std::unique_ptr<COXParserObject>>& objects) {
    // Every element is emptied before it is deleted, so no destructor recurses.
    std::vector<std::unique_ptr<COXParserObject>> pending = std::move(objects);
    objects.clear();
    while (!pending.empty()) {
        std::unique_ptr<COXParserObject> object = std::move(pending.back());
        pending.pop_back();
        if (auto* element = dynamic_cast<COXParserElement*>(object.get())) {
            for (auto& child : element->m_Objects) pending.push_back(std::move(child));
            element->m_Objects.clear();
        }
    }
}

void COXParserElement::AttachSource(pugi::xml_node_struct* node) {
    m_Source = node;
    m_ObjectsPending = node != nullptr;
    m_AttributesPending = node != nullptr;
}

void COXParserElement::Reset() {
    ReleaseObjects(m_Objects);
    m_Attributes.clear();
    AttachSource(nullptr);
}

void COXParserElement::ExpandObjects() const {
    if (!m_ObjectsPending) return;
    m_ObjectsPending = false;
    const pugi::xml_node node(m_Source);
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) ++count;
    m_Objects.reserve(m_Objects.size() + count);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (auto object = MakeObject(child)) m_Objects.push_back(std::move(object));
    }
}

void COXParserElement::ExpandAttributes() const {
    if (!m_AttributesPending) return;
    m_AttributesPending = false;
    const pugi::xml_node node(m_Source);
    for (pugi::xml_attribute attribute : node.attributes()) {
        m_Attributes.push_back(
            std::make_unique<COXAttribute>(Decode(attribute.name()), Decode(attribute.value())));
    }
}

int COXParserElement::NumObjects() const {
    ExpandObjects();
    return static_cast<int>(m_Objects.size());
}

COXParserObject* COXParserElement::Object(int index) const {
    ExpandObjects();
    if (index < 0 || static_cast<std::size_t>(index) >= m_Objects.size()) return nullptr;
    return m_Objects[static_cast<std::size_t>(index)].get();
}

int COXParserElement::NumAttributes() const {
    ExpandAttributes();
    return static_cast<int>(m_Attributes.size());
}

COXAttribute* COXParserElement::Attribute(int index) const {
    ExpandAttributes();
    if (index < 0 || static_cast<std::size_t>(index) >= m_Attributes.size()) return nullptr;
    return m_Attributes[static_cast<std::size_t>(index)].get();
}

COXParserElement* COXParserElement::FindElement(const String& path, bool caseSensitive) const {
    const COXParserElement* current = this;
    COXParserElement* matched = nullptr;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(u'\\', start);
        if (end == String::npos) end = path.size();
        const char16_t* segment = path.data() + start;
        const std::size_t segmentSize = end - start;
        matched = nullptr;
        current->ExpandObjects();
        for (const auto& object : current->m_Objects) {
            if (object->GetType() != ELEMENT) continue;
            auto* element = static_cast<COXParserElement*>(object.get());
            if (SameName(element->m_Name.data(), element->m_Name.size(), segment, segmentSize,
                         caseSensitive)) {
                matched = element;
                break;
            }
        }
        // A segment that matches nothing leaves the search where it stands.
        if (matched) current = matched;
        if (end == path.size()) break;
        start = end + 1;
    }
    return matched;
}

bool COXParserElement::HasChildElement(const char16_t* name) const {
    const std::size_t nameSize = std::char_traits<char16_t>::length(name);
    ExpandObjects();
    for (const auto& object : m_Objects) {
        if (object->GetType() != ELEMENT) continue;
        const String& childName = static_cast<const COXParserElement*>(object.get())->m_Name;
        if (SameName(childName.data(), childName.size(), name, nameSize, false)) return true;
    }
    return false;
}

COXAttribute* COXParserElement::FindAttribute(const String& name, bool caseSensitive) const {
    ExpandAttributes();
    for (const auto& attribute : m_Attributes) {
        const String& attributeName = attribute->GetName();
        if (SameName(attributeName.data(), attributeName.size(), name.data(), name.size(),
                     caseSensitive)) {
            return attribute.get();
        }
    }
    return nullptr;
}

void COXParserElement::AddObject(std::unique_ptr<COXParserObject> object) {
    ExpandObjects();
    if (object) m_Objects.push_back(std::move(object));
}

void COXParserElement::AddAttribute(std::unique_ptr<COXAttribute> attribute) {
    ExpandAttributes();
    if (attribute) m_Attributes.push_back(std::move(attribute));
}

// ---- COXParser -------------------------------------------------------------------------

struct COXParser::Document {
    std::string bytes;  // the UTF-8 text; the parsed nodes point into it
    pugi::xml_document document;
};

COXParser::COXParser() : m_Root(String{}) {}

COXParser::~COXParser() { Clear(); }

void COXParser::Clear() {
    m_Root.Reset();
    m_Document.reset();
}

int COXParser::ParseFile(const String& path) {
    Clear();
    CTextFileRead reader(path);
    if (!reader.IsOpen()) return 0;
    String text;
    if (!reader.LoadScriptText(text)) return 0;
    reader.Close();
    return ParseText(text);
}

int COXParser::ParseText(const String& text) {
    Clear();
    auto document = std::make_unique<Document>();
    std::size_t size = text.find(u'\0');
    if (size == String::npos) size = text.size();
    AppendXmlBytes(text.data(), size, document->bytes);
    if (document->bytes.empty()) return 0;
    const pugi::xml_parse_result result = document->document.load_buffer_inplace(
        &document->bytes[0], document->bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) return 0;
    m_Document = std::move(document);
    m_Root.AttachSource(m_Document->document.internal_object());
    return 1;
}

}  // namespace pshelp
