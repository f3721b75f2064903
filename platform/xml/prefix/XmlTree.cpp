/*
 * Owns a libxml2 document and the nodes not linked into it, kept in _detached. A node joins that
 * set when created or detached and leaves it when appended, and the destructor frees these nodes
 * before the document. Once the tree is made read-only, requireWritable throws ACCESS_DENIED.
 */
#include "platform/xml/prefix/XmlTree.h"

#include "platform/failure/LastError.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/XmlTreeControl.h"

namespace windows::com::xml {

XmlTree::XmlTree(xmlDocPtr document) : _document(document) {}

XmlTree::~XmlTree() {
    // Detached nodes use the document's dictionary, so they go first.
    for (xmlNodePtr node : _detached) xmlFreeNode(node);
    xmlFreeDoc(_document);
}

void XmlTree::requireWritable(const std::string& message) const {
    if (_readOnly) throwXmlFailure(message, platform::winerror::ACCESS_DENIED);
}

void XmlTree::adopt(xmlNodePtr node) { _detached.insert(node); }

void XmlTree::detach(xmlNodePtr node) {
    xmlUnlinkNode(node);
    _detached.insert(node);
}

// The child leaves its old parent or the detached set and is then linked by hand at the end of the
// parent's children.
void XmlTree::append(xmlNodePtr parent, xmlNodePtr child) {
    if (child->parent != nullptr) {
        xmlUnlinkNode(child);
    } else {
        _detached.erase(child);
    }
    // xmlAddChild would merge adjacent text nodes and free the child.
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last != nullptr) {
        parent->last->next = child;
    } else {
        parent->children = child;
    }
    parent->last = child;
}

void makeReadOnly(XmlTree& tree) { tree.makeReadOnly(); }

}  // namespace windows::com::xml
