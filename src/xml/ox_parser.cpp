// ox_parser.cpp: the parser layer on pugixml. The UTF-16 text is turned into UTF-8 once and
// parsed in place without decoding entity references or line ends; elements read their
// children from the parsed nodes on first use.
#include "xml/ox_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <pugixml.hpp>
#include <string>

#include "text/case.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Kept as they are: entity references (no parse_escapes), line ends (no parse_eol),
// attribute white space (no parse_wconv_attribute, parse_wnorm_attribute). Whitespace-only
// text makes no node (no parse_ws_pcdata); the other kinds of markup are kept as nodes. A
// text that comes first in its element is kept as the element's value instead of a node of
// its own (parse_embed_pcdata): most elements hold one text, and the parser then makes half
// as many nodes. It stays the element's first child object.
constexpr unsigned int kParseOptions = pugi::parse_pi | pugi::parse_comments | pugi::parse_cdata |
                                       pugi::parse_declaration | pugi::parse_doctype |
                                       pugi::parse_embed_pcdata;

// The text up to its NUL, decoded; with `lineEnds`, its line ends turned into LF.
String Decode(const char* text, bool lineEnds = false) {
    // Short ASCII texts without CR, most names and values, in one pass.
    constexpr std::size_t kShort = 128;
    char16_t units[kShort];
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t n = 0;
    while (n < kShort && bytes[n] != 0 && bytes[n] < 0x80 && bytes[n] != '\r') {
        units[n] = bytes[n];
        ++n;
    }
    if (n < kShort && bytes[n] == 0) return String(units, n);
    return text::LosslessUtf8ToUtf16(text, std::strlen(text), lineEnds);
}

template <typename C>
bool IsTrimmedBlank(C c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name looked for: counted (from a String, which may hold any unit) or ending at its
// first NUL (a literal, measured while it is compared).
struct CountedKey {
    const char16_t* units;
    std::size_t size;
    bool EndsAt(std::size_t i) const { return i == size; }
};
struct TerminatedKey {
    const char16_t* units;
    bool EndsAt(std::size_t i) const { return units[i] == u'\0'; }
};

template <typename Key>
bool SameName(const String& name, const Key& key, bool caseSensitive) {
    std::size_t i = 0;
    for (; i < name.size(); ++i) {
        if (key.EndsAt(i)) return false;
        const char16_t a = name[i];
        const char16_t b = key.units[i];
        if (a == b) continue;
        if (caseSensitive || !text::SameNoCase(a, b)) return false;
    }
    return key.EndsAt(i);
}

// The text a non-element node shows as an object.
String NodeText(const pugi::xml_node& node, bool lineEnds) {
    switch (node.type()) {
        case pugi::node_pi: {
            String text = Decode(node.name());
            const char* data = node.value();
            if (*data) text += u' ' + Decode(data, lineEnds);
            return text;
        }
        case pugi::node_declaration: {
            String text = Decode(node.name());
            for (pugi::xml_attribute attribute : node.attributes()) {
                text += u' ' + Decode(attribute.name()) + u"=\"" +
                        Decode(attribute.value(), lineEnds) + u'"';
            }
            return text;
        }
        default:
            return Decode(node.value(), lineEnds);
    }
}

bool ObjectType(pugi::xml_node_type nodeType, COXParserObject::Type& type) {
    switch (nodeType) {
        case pugi::node_element:
            type = COXParserObject::ELEMENT;
            return true;
        case pugi::node_pcdata:
            type = COXParserObject::TEXT;
            return true;
        case pugi::node_cdata:
            type = COXParserObject::CDATA;
            return true;
        case pugi::node_comment:
            type = COXParserObject::COMMENT;
            return true;
        case pugi::node_pi:
            type = COXParserObject::PROCESSING_INSTRUCTION;
            return true;
        case pugi::node_declaration:
        case pugi::node_doctype:
            type = COXParserObject::MARKUP_DECLARATION;
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace xml_detail {

// Objects of one kind with fixed addresses, made one after the other and destroyed all
// together when the pool goes (without their destructors when `runDestructors` is false:
// then the owner destroys those that need it). A slot given back serves the next Make.
template <typename T>
class Pool {
  public:
    explicit Pool(bool runDestructors = true) : m_RunDestructors(runDestructors) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        if (!m_RunDestructors) return;
        for (Block& block : m_Blocks) {
            for (std::size_t i = 0; i < block.used; ++i) Slot(block, i)->T::~T();
        }
    }

    template <typename... Args>
    T& Make(Args&&... args) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pool storage alignment");
        if (!m_Free.empty()) {
            T* slot = m_Free.back();
            m_Free.pop_back();
            // A slot given back holds a blank object when the pool runs destructors.
            if (m_RunDestructors) slot->T::~T();
            return *new (slot) T(std::forward<Args>(args)...);
        }
        if (m_Blocks.empty() || m_Blocks.back().used == kBlockSize) {
            m_Blocks.push_back(Block{
                std::unique_ptr<unsigned char[]>(new unsigned char[sizeof(T) * kBlockSize]), 0});
        }
        Block& block = m_Blocks.back();
        T* object = new (Slot(block, block.used)) T(std::forward<Args>(args)...);
        ++block.used;
        return *object;
    }

    // Takes back the slot of an object made here. When the pool runs destructors the object
    // is destroyed and a blank one (holding no memory) stands in the slot until it is made
    // again, so every slot holds a live object; otherwise the owner has destroyed the object
    // if it needed it.
    void GiveBack(T* object) {
        if (m_RunDestructors) {
            object->T::~T();
            new (object) T();
        }
        m_Free.push_back(object);
    }

  private:
    static constexpr std::size_t kBlockSize = 512;
    struct Block {
        std::unique_ptr<unsigned char[]> storage;
        std::size_t used;
    };
    static T* Slot(Block& block, std::size_t i) {
        return reinterpret_cast<T*>(block.storage.get() + i * sizeof(T));
    }

    bool m_RunDestructors;
    std::vector<Block> m_Blocks;
    std::vector<T*> m_Free;
};

// Arrays of pointers carved from large chunks: the child and attribute lists. Short lists
// given back serve the next lists of their length; long ones, rare, stay until the arena
// goes.
template <typename P>
class ListArena {
  public:
    P* Allocate(std::size_t count) {
        if (count < kReused && !m_Free[count].empty()) {
            P* list = m_Free[count].back();
            m_Free[count].pop_back();
            return list;
        }
        if (count > m_Left) {
            const std::size_t size = count > kChunkSize ? count : kChunkSize;
            m_Chunks.emplace_back(new P[size]);
            m_Next = m_Chunks.back().get();
            m_Left = size;
        }
        P* list = m_Next;
        m_Next += count;
        m_Left -= count;
        return list;
    }

    // Takes back a list of `count` entries made here.
    void GiveBack(P* list, std::size_t count) {
        if (count > 0 && count < kReused) m_Free[count].push_back(list);
    }

  private:
    static constexpr std::size_t kChunkSize = 4096;
    static constexpr std::size_t kReused = 64;
    std::vector<std::unique_ptr<P[]>> m_Chunks;
    P* m_Next = nullptr;
    std::size_t m_Left = 0;
    std::vector<P*> m_Free[kReused];
};

// What was added to an element by hand: the lists that replace the parsed ones, and the
// objects themselves.
struct AddedObjects {
    bool objectsCopied = false;
    bool attributesCopied = false;
    std::vector<COXParserObject*> objects;
    std::vector<COXAttribute*> attributes;
    std::vector<std::unique_ptr<COXParserObject>> ownedObjects;
    std::vector<std::unique_ptr<COXAttribute>> ownedAttributes;
};

// A parsed document: the UTF-8 text the parsed nodes point into, the nodes, and the objects
// made from them. The objects are freed all together, so no destructor walks a subtree.
struct Document {
    // The byte form of the text: made from UTF-16 text, or read from the file as it stands;
    // the parse took its first `size` bytes.
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // Most elements hold nothing but pointers into this document, and are dropped with
    // their storage without touching them again; the few that hold memory are destroyed
    // here.
    ~Document() {
        for (COXParserElement* element : memoryOwners) element->~COXParserElement();
    }

    // The bytes still have the file's line ends: texts and values turn them into LF as they
    // are read (names and markup hold none that matter).
    bool rawLineEnds = false;
    pugi::xml_document document;
    Pool<COXParserElement> elements{false};
    std::vector<COXParserElement*> memoryOwners;
    Pool<COXParserObject> objects;
    Pool<COXAttribute> attributes;
    ListArena<COXParserObject*> objectLists;
    ListArena<COXAttribute*> attributeLists;
    std::vector<COXParserObject*> scratch;
    std::vector<COXAttribute*> attributeScratch;
    std::vector<COXParserElement*> releaseStack;
    // A node RemoveNode has still to free.
    struct PendingNode {
        pugi::xml_node node;
        const char* end;    // where its text ends at the latest
        bool childrenGone;  // its children are freed: the node alone is left
    };
    std::vector<PendingNode> removeStack;

    void NoteOwner(COXParserElement* element) {
        element->m_OwnerIndex = memoryOwners.size();
        memoryOwners.push_back(element);
    }

    void ForgetOwner(COXParserElement* element) {
        COXParserElement* last = memoryOwners.back();
        memoryOwners[element->m_OwnerIndex] = last;
        last->m_OwnerIndex = element->m_OwnerIndex;
        memoryOwners.pop_back();
    }

    // Gives back the objects made for the children and attributes of `element` and their
    // lists; the child elements are pushed on the release stack, to be emptied in turn.
    // Objects added by hand belong to the element and go with its own memory.
    void ReleaseLists(COXParserElement& element) {
        const AddedObjects* added = element.m_Added.get();
        for (int i = 0; i < element.m_ObjectCount; ++i) {
            COXParserObject* object = element.m_Objects[i];
            if (!object->m_Pooled) continue;
            if (object->m_Type == COXParserObject::ELEMENT) {
                releaseStack.push_back(static_cast<COXParserElement*>(object));
            } else {
                objects.GiveBack(object);
            }
        }
        if (!added || !added->objectsCopied) {
            objectLists.GiveBack(const_cast<COXParserObject**>(element.m_Objects),
                                 static_cast<std::size_t>(element.m_ObjectCount));
        }
        for (int i = 0; i < element.m_AttributeCount; ++i) {
            COXAttribute* attribute = element.m_Attributes[i];
            if (attribute->m_Pooled) attributes.GiveBack(attribute);
        }
        if (!added || !added->attributesCopied) {
            attributeLists.GiveBack(const_cast<COXAttribute**>(element.m_Attributes),
                                    static_cast<std::size_t>(element.m_AttributeCount));
        }
        element.m_Objects = nullptr;
        element.m_ObjectCount = 0;
        element.m_Attributes = nullptr;
        element.m_AttributeCount = 0;
    }

    // Frees every object below `element` (with an explicit stack: no recursion) and its
    // parsed node with everything below it.
    void ReleaseBelow(COXParserElement& element) {
        releaseStack.clear();
        ReleaseLists(element);
        while (!releaseStack.empty()) {
            COXParserElement* child = releaseStack.back();
            releaseStack.pop_back();
            ReleaseLists(*child);
            if (child->m_OwnsMemory) {
                ForgetOwner(child);
                child->~COXParserElement();
            }
            elements.GiveBack(child);
        }
        // The parser keeps nodes in pages it frees only once all their nodes are gone, and a
        // page holds the first nodes of the next items too, so the node itself goes as well
        // (the document node stays); the element's name points into the bytes and stays. A
        // built document has no bytes: its names are in the nodes, so the element keeps a
        // copy of its own.
        const pugi::xml_node node(element.m_Source);
        const bool documentNode = node && !node.parent();
        if (element.m_NameSource && !InBytes(element.m_NameSource)) element.DecodeName();
        RemoveNode(node);
        if (!documentNode) element.m_Source = nullptr;
    }

    // True when `text` points into the document's bytes.
    bool InBytes(const char* text) const {
        const std::less<const char*> before;
        return !before(text, bytes.get()) && before(text, bytes.get() + size);
    }

    // Where a node's markup is in the document's bytes, near enough to measure how much
    // text a run of nodes takes: its name (elements, processing instructions) or its value;
    // null when neither points into the bytes.
    const char* Position(const pugi::xml_node& node) const {
        for (const char* text : {node.name(), node.value()}) {
            if (InBytes(text)) return text;
        }
        return nullptr;
    }

    // Where the text of `node` ends at the latest: the position of the first node after it
    // in document order, else the end of the bytes.
    const char* EndBound(pugi::xml_node node) const {
        for (; node; node = node.parent()) {
            for (pugi::xml_node next = node.next_sibling(); next; next = next.next_sibling()) {
                if (const char* position = Position(next)) return position;
            }
        }
        return bytes.get() + size;
    }

    // Frees `node` with everything below it (the document node only loses its children).
    // The parser's own removal recurses once per level, which a deep enough document would
    // overflow the stack with. Each level of nesting takes at least "<a>" and "</a>", so a
    // node whose text is shorter than kShallowText cannot be more than about
    // kShallowText / 7 levels deep: the parser removes it whole. Longer ones are taken
    // apart from the top with an explicit stack, children first.
    void RemoveNode(const pugi::xml_node& node) {
        if (!node) return;
        constexpr std::ptrdiff_t kShallowText = 7 * 1024;
        std::vector<PendingNode>& pending = removeStack;
        pending.clear();
        pending.push_back({node, EndBound(node), false});
        while (!pending.empty()) {
            const PendingNode top = pending.back();
            pending.pop_back();
            const char* position = Position(top.node);
            if (top.childrenGone || !top.node.first_child() ||
                (position && top.end - position < kShallowText)) {
                if (pugi::xml_node parent = top.node.parent()) {
                    parent.remove_child(top.node);
                } else {
                    pugi::xml_node(top.node).remove_children();
                }
                continue;
            }
            pending.push_back({top.node, top.end, true});
            const char* end = top.end;
            // The children from the last: each ends where the one after it starts.
            for (pugi::xml_node child = top.node.last_child(); child;
                 child = child.previous_sibling()) {
                pending.push_back({child, end, false});
                if (const char* start = Position(child)) end = start;
            }
        }
    }

    // Compares the name of an element or attribute with `key`. A parsed name is compared in
    // its UTF-8 bytes while they are ASCII (names nearly always are), so most names are
    // never decoded; from the first other byte on, the decoded name is compared.
    template <typename Named, typename Key>
    static bool NameMatches(const Named& named, const Key& key, bool caseSensitive) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(named.m_NameSource);
        if (!bytes) return SameName(named.m_Name, key, caseSensitive);
        // Names are nearly always written as looked for: the bytes equal to the key's units
        // are passed over first (a NUL or the key's end stops this, too).
        std::size_t i = 0;
        while (bytes[i] != 0 && !key.EndsAt(i) && bytes[i] == key.units[i]) ++i;
        for (;; ++i) {
            const unsigned char c = bytes[i];
            if (c == 0) return key.EndsAt(i);
            // Bytes before this one were ASCII, so unit i of the name starts here too.
            if (c >= 0x80) return SameName(named.GetName(), key, caseSensitive);
            if (key.EndsAt(i)) return false;
            const char16_t k = key.units[i];
            if (c == k) continue;
            if (caseSensitive || !text::SameNoCase(c, k)) return false;
        }
    }

    COXAttribute* MakeAttribute(const pugi::xml_attribute& attribute) {
        COXAttribute& made = attributes.Make();
        made.m_Pooled = true;
        made.m_NameSource = attribute.name();
        made.m_ValueSource = attribute.value();
        made.m_RawLineEnds = rawLineEnds;
        return &made;
    }

    COXParserObject* MakeObject(const pugi::xml_node& node) {
        const pugi::xml_node_type nodeType = node.type();
        COXParserObject::Type type;
        if (!ObjectType(nodeType, type)) return nullptr;
        if (type == COXParserObject::ELEMENT) {
            COXParserElement& element = elements.Make();
            element.m_Pooled = true;
            element.m_NameSource = node.name();
            element.AttachSource(this, node.internal_object());
            return &element;
        }
        if (nodeType == pugi::node_pi || nodeType == pugi::node_declaration) {
            COXParserObject& object = objects.Make(type);
            object.m_Pooled = true;
            object.SetText(NodeText(node, rawLineEnds));
            return &object;
        }
        return MakeText(type, node.value());
    }

    // A text object of the characters at `text`, decoded when asked for.
    COXParserObject* MakeText(COXParserObject::Type type, const char* text) {
        COXParserObject& object = objects.Make(type);
        object.m_Pooled = true;
        object.m_TextSource = text;
        object.m_RawLineEnds = rawLineEnds;
        return &object;
    }
};

}  // namespace xml_detail

// ---- COXParserObject -------------------------------------------------------------------

void COXParserObject::NoteElementOwnsMemory() {
    static_cast<COXParserElement*>(this)->NoteOwnsMemory();
}

void COXParserObject::DecodeText() const {
    m_Text = Decode(m_TextSource, m_RawLineEnds);
    m_TextSource = nullptr;
}

void COXParserObject::AppendTrimmedText(String& out) const {
    if (m_TextSource) {
        // The blanks are ASCII, so trimming the UTF-8 bytes trims the decoded text.
        const char* begin = m_TextSource;
        const char* end = begin + std::strlen(begin);
        while (begin < end && IsTrimmedBlank(*begin)) ++begin;
        while (end > begin && IsTrimmedBlank(end[-1])) --end;
        text::AppendLosslessUtf8AsUtf16(begin, static_cast<std::size_t>(end - begin), out,
                                        m_RawLineEnds);
        return;
    }
    std::size_t start = 0;
    std::size_t end = m_Text.size();
    while (start < end && IsTrimmedBlank(m_Text[start])) ++start;
    while (end > start && IsTrimmedBlank(m_Text[end - 1])) --end;
    out.append(m_Text, start, end - start);
}

// ---- COXAttribute ----------------------------------------------------------------------

void COXAttribute::DecodeName() const {
    m_Name = Decode(m_NameSource);
    m_NameSource = nullptr;
}

void COXAttribute::AppendStringValue(String& out) const {
    if (m_ValueSource) {
        text::AppendLosslessUtf8AsUtf16(m_ValueSource, std::strlen(m_ValueSource), out,
                                        m_RawLineEnds);
    } else {
        out += m_Value;
    }
}

void COXAttribute::DecodeValue() const {
    m_Value = Decode(m_ValueSource, m_RawLineEnds);
    m_ValueSource = nullptr;
}

// ---- COXParserElement ------------------------------------------------------------------

COXParserElement::COXParserElement() : COXParserObject(ELEMENT) {}

COXParserElement::COXParserElement(String name)
    : COXParserObject(ELEMENT), m_Name(std::move(name)) {}

void COXParserElement::DecodeName() const {
    m_Name = Decode(m_NameSource);
    m_NameSource = nullptr;
    NoteOwnsMemory();
}

void COXParserElement::NoteOwnsMemory() const {
    if (!m_Pooled || m_OwnsMemory) return;
    m_OwnsMemory = true;
    m_Document->NoteOwner(const_cast<COXParserElement*>(this));
}

bool COXParserElement::HasName(const char16_t* name) const {
    return name && xml_detail::Document::NameMatches(*this, TerminatedKey{name}, false);
}

COXParserElement::~COXParserElement() {
    if (m_Added) ReleaseAdded(m_Added);
}

void COXParserElement::ReleaseAdded(std::unique_ptr<xml_detail::AddedObjects>& added) {
    std::vector<std::unique_ptr<COXParserObject>> pending = std::move(added->ownedObjects);
    added.reset();
    while (!pending.empty()) {
        std::unique_ptr<COXParserObject> object = std::move(pending.back());
        pending.pop_back();
        if (object->GetType() != ELEMENT) continue;
        auto* element = dynamic_cast<COXParserElement*>(object.get());
        if (!element || !element->m_Added) continue;
        for (auto& child : element->m_Added->ownedObjects) pending.push_back(std::move(child));
        element->m_Added.reset();
    }
}

void COXParserElement::AttachSource(xml_detail::Document* document, pugi::xml_node_struct* node) {
    m_Document = node ? document : nullptr;
    m_Source = node;
    m_ObjectsPending = node != nullptr;
    m_AttributesPending = node != nullptr;
}

xml_detail::AddedObjects& COXParserElement::Added() {
    NoteOwnsMemory();
    if (!m_Added) m_Added = std::make_unique<xml_detail::AddedObjects>();
    return *m_Added;
}

void COXParserElement::Reset() {
    if (m_Added) ReleaseAdded(m_Added);
    m_Objects = nullptr;
    m_ObjectCount = 0;
    m_Attributes = nullptr;
    m_AttributeCount = 0;
    AttachSource(nullptr, nullptr);
}

void COXParserElement::ExpandObjects() const {
    if (!m_ObjectsPending) return;
    m_ObjectsPending = false;
    const pugi::xml_node node(m_Source);
    // Gathered first in the document's scratch list (making an object never expands one).
    std::vector<COXParserObject*>& made = m_Document->scratch;
    made.clear();
    // A first text kept as the element's value (the document node has none).
    const char* embedded = node.value();
    if (*embedded) made.push_back(m_Document->MakeText(TEXT, embedded));
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (COXParserObject* object = m_Document->MakeObject(child)) made.push_back(object);
    }
    if (made.empty()) return;
    COXParserObject** list = m_Document->objectLists.Allocate(made.size());
    std::copy(made.begin(), made.end(), list);
    m_Objects = list;
    m_ObjectCount = static_cast<int>(made.size());
}

void COXParserElement::ExpandAttributes() const {
    if (!m_AttributesPending) return;
    m_AttributesPending = false;
    const pugi::xml_node node(m_Source);
    pugi::xml_attribute a = node.first_attribute();
    if (!a) return;
    // Gathered first in a scratch list, then copied into a list of their own.
    std::vector<COXAttribute*>& attributes = m_Document->attributeScratch;
    attributes.clear();
    for (; a; a = a.next_attribute()) attributes.push_back(m_Document->MakeAttribute(a));
    COXAttribute** list = m_Document->attributeLists.Allocate(attributes.size());
    std::copy(attributes.begin(), attributes.end(), list);
    m_Attributes = list;
    m_AttributeCount = static_cast<int>(attributes.size());
}

COXParserElement* COXParserElement::FindElement(const String& path, bool caseSensitive) const {
    return FindPath(CountedKey{path.data(), path.size()}, caseSensitive);
}

COXParserElement* COXParserElement::FindElement(const char16_t* path, bool caseSensitive) const {
    if (!path) return nullptr;
    return FindPath(TerminatedKey{path}, caseSensitive);
}

template <typename Key>
COXParserElement* COXParserElement::FindPath(const Key& path, bool caseSensitive) const {
    const COXParserElement* current = this;
    COXParserElement* matched = nullptr;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (!path.EndsAt(end) && path.units[end] != u'\\') ++end;
        const CountedKey segment{path.units + start, end - start};
        matched = nullptr;
        current->ExpandObjects();
        for (int i = 0; i < current->m_ObjectCount; ++i) {
            COXParserObject* object = current->m_Objects[i];
            if (object->GetType() != ELEMENT) continue;
            auto* element = static_cast<COXParserElement*>(object);
            if (xml_detail::Document::NameMatches(*element, segment, caseSensitive)) {
                matched = element;
                break;
            }
        }
        // A segment that matches nothing leaves the search where it stands.
        if (matched) current = matched;
        if (path.EndsAt(end)) break;
        start = end + 1;
    }
    return matched;
}

bool COXParserElement::HasChildElement(const char16_t* name) const {
    if (!name) return false;
    ExpandObjects();
    const TerminatedKey key{name};
    for (int i = 0; i < m_ObjectCount; ++i) {
        const COXParserObject* object = m_Objects[i];
        if (object->GetType() != ELEMENT) continue;
        const auto& child = static_cast<const COXParserElement&>(*object);
        if (xml_detail::Document::NameMatches(child, key, false)) return true;
    }
    return false;
}

COXAttribute* COXParserElement::FindAttribute(const String& name, bool caseSensitive) const {
    return FindAttributeNamed(CountedKey{name.data(), name.size()}, caseSensitive);
}

COXAttribute* COXParserElement::FindAttribute(const char16_t* name, bool caseSensitive) const {
    if (!name) return nullptr;
    return FindAttributeNamed(TerminatedKey{name}, caseSensitive);
}

template <typename Key>
COXAttribute* COXParserElement::FindAttributeNamed(const Key& name, bool caseSensitive) const {
    ExpandAttributes();
    for (int i = 0; i < m_AttributeCount; ++i) {
        COXAttribute* attribute = m_Attributes[i];
        if (xml_detail::Document::NameMatches(*attribute, name, caseSensitive)) return attribute;
    }
    return nullptr;
}

void COXParserElement::AddObject(std::unique_ptr<COXParserObject> object) {
    if (!object) return;
    ExpandObjects();
    xml_detail::AddedObjects& added = Added();
    if (!added.objectsCopied) {
        added.objects.assign(m_Objects, m_Objects + m_ObjectCount);
        added.objectsCopied = true;
    }
    added.ownedObjects.push_back(std::move(object));
    added.objects.push_back(added.ownedObjects.back().get());
    m_Objects = added.objects.data();
    m_ObjectCount = static_cast<int>(added.objects.size());
}

void COXParserElement::AddAttribute(std::unique_ptr<COXAttribute> attribute) {
    if (!attribute) return;
    ExpandAttributes();
    xml_detail::AddedObjects& added = Added();
    if (!added.attributesCopied) {
        added.attributes.assign(m_Attributes, m_Attributes + m_AttributeCount);
        added.attributesCopied = true;
    }
    added.ownedAttributes.push_back(std::move(attribute));
    added.attributes.push_back(added.ownedAttributes.back().get());
    m_Attributes = added.attributes.data();
    m_AttributeCount = static_cast<int>(added.attributes.size());
}

void COXParserElement::ReleaseContent() {
    if (!m_Document) return;
    m_Document->ReleaseBelow(*this);
    if (m_Added) ReleaseAdded(m_Added);
    m_ObjectsPending = false;
    m_AttributesPending = false;
}

// ---- COXParser -------------------------------------------------------------------------

COXParser::COXParser() : m_Root(String{}) {}

COXParser::~COXParser() { Clear(); }

void COXParser::Clear() {
    m_Root.Reset();
    m_Document.reset();
}

namespace {

ParseResult Failed(ParseStatus status) {
    ParseResult result;
    result.status = status;
    return result;
}

// Completes the result of a rejected parse from the text it parsed, `size` bytes of the byte
// form: whether the text looked like markup at all, and the line and column of the offset.
void Locate(const char* bytes, std::size_t size, ParseResult& result) {
    std::size_t first = 0;
    while (first < size && IsTrimmedBlank(bytes[first])) ++first;
    result.status =
        first < size && bytes[first] == '<' ? ParseStatus::Malformed : ParseStatus::NotXml;
    const std::size_t offset = std::min(result.offset, size);
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r') {
            // As the text loader turns line ends into LF: a CR before LF or before another CR
            // is dropped, any other CR is a line end.
            if (i + 1 < size && (bytes[i + 1] == '\n' || bytes[i + 1] == '\r')) continue;
            ++line;
            column = 1;
        } else if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;  // a character starts here (not a continuation byte)
        }
    }
    result.line = line;
    result.column = column;
}

// Locate over the byte form of UTF-16 text.
void LocateInText(const String& text, ParseResult& result) {
    std::unique_ptr<char[]> bytes(new char[text.size() * text::kMaxLosslessBytesPerUnit]);
    Locate(bytes.get(), text::WriteLosslessUtf8(text.data(), text.size(), bytes.get()), result);
}

}  // namespace

template <typename Open>
ParseResult COXParser::ParseFrom(const Open& open) {
    Clear();
    CTextFileRead reader;
    if (!open(reader)) return Failed(ParseStatus::FileNotReadable);
    String text;
    std::unique_ptr<char[]> utf8;
    std::size_t size = 0;
    // Text that is UTF-8 in the file is its own byte form, parsed without a round trip; its
    // line ends are turned into LF as texts are read, not in the whole file beforehand.
    if (!reader.LoadScriptTextOrUtf8(text, utf8, size, CTextFileRead::Utf8LineEnds::AsInFile)) {
        return Failed(ParseStatus::FileNotReadable);
    }
    reader.Close();
    if (!text.empty()) return ParseText(text);
    if (size == 0) return Failed(ParseStatus::Empty);
    auto document = std::make_unique<xml_detail::Document>();
    document->rawLineEnds = true;
    document->bytes = std::move(utf8);
    char* bytes = document->bytes.get();
    ParseResult result = Parse(std::move(document), bytes, size);
    if (!result) {
        // The parse has written into the bytes, so the place is found in the file read again
        // (read as before, into the same form). Left unplaced if the file cannot be read now.
        if (open(reader) &&
            reader.LoadScriptTextOrUtf8(text, utf8, size, CTextFileRead::Utf8LineEnds::AsInFile)) {
            if (text.empty()) {
                Locate(utf8.get(), size, result);
            } else {
                LocateInText(text, result);
            }
        }
    }
    return result;
}

ParseResult COXParser::ParseFile(const String& path) {
    return ParseFrom([&path](CTextFileRead& reader) { return reader.Open(path); });
}

ParseResult COXParser::ParseBytes(const void* data, std::size_t size, const String& name) {
    return ParseFrom(
        [&](CTextFileRead& reader) { return reader.OpenMemory(data, size, name); });
}

ParseResult COXParser::ParseText(const String& text) {
    Clear();
    if (text.empty()) return Failed(ParseStatus::Empty);
    auto document = std::make_unique<xml_detail::Document>();
    // Room for the longest byte form; the untouched tail of a large block costs nothing.
    document->bytes.reset(new char[text.size() * text::kMaxLosslessBytesPerUnit]);
    char* bytes = document->bytes.get();
    const std::size_t size = text::WriteLosslessUtf8(text.data(), text.size(), bytes);
    if (size == 0) return Failed(ParseStatus::Empty);
    ParseResult result = Parse(std::move(document), bytes, size);
    // The parse has written into its bytes; the place is found in the text's byte form made
    // again.
    if (!result) LocateInText(text, result);
    return result;
}

ParseResult COXParser::Parse(std::unique_ptr<xml_detail::Document> document, char* bytes,
                             std::size_t size) {
    document->size = size;
    const pugi::xml_parse_result parsed =
        document->document.load_buffer_inplace(bytes, size, kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        ParseResult result = Failed(ParseStatus::Malformed);
        result.description = parsed.description();
        result.offset = parsed.offset < 0 ? 0 : static_cast<std::size_t>(parsed.offset);
        return result;
    }
    m_Document = std::move(document);
    m_Root.AttachSource(m_Document.get(), m_Document->document.internal_object());
    return ParseResult();
}

pugi::xml_node_struct* COXParser::StartDocument() {
    Clear();
    // No bytes: every name and text lives in the parser's own storage of the nodes.
    m_Document = std::make_unique<xml_detail::Document>();
    m_Root.AttachSource(m_Document.get(), m_Document->document.internal_object());
    return m_Document->document.internal_object();
}

}  // namespace pshelp
