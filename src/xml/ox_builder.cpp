// ox_builder.cpp: building a document in the parser's node storage. The nodes are the kind a
// parse makes, so the parser's elements read them as they read parsed ones.
#include "xml/ox_builder.h"

#include <new>
#include <pugixml.hpp>

namespace pshelp {

namespace {

// The node storage reports running out of memory by making nothing.
pugi::xml_node Made(pugi::xml_node node) {
    if (!node) throw std::bad_alloc();
    return node;
}

void Set(bool stored) {
    if (!stored) throw std::bad_alloc();
}

}  // namespace

COXDocumentBuilder::COXDocumentBuilder(COXParser& parser) : m_Root(parser.StartDocument()) {}

COXDocumentBuilder::Node COXDocumentBuilder::AppendElement(Node parent, const char* name) {
    return Node(Made(pugi::xml_node(parent.m_Node).append_child(name)).internal_object());
}

void COXDocumentBuilder::AppendText(Node parent, std::string_view text) {
    if (text.empty()) return;
    Set(Made(pugi::xml_node(parent.m_Node).append_child(pugi::node_pcdata))
            .set_value(text.data(), text.size()));
}

void COXDocumentBuilder::AppendAttribute(Node element, const char* name, std::string_view value) {
    pugi::xml_attribute attribute = pugi::xml_node(element.m_Node).append_attribute(name);
    if (!attribute) throw std::bad_alloc();
    Set(attribute.set_value(value.data(), value.size()));
}

}  // namespace pshelp
