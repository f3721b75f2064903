// Windows only: tree navigation and edits over MSXML nodes.
#include "platform/xml/XmlNode.h"

#include <algorithm>
#include <vector>

#include "platform/failure/LastError.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/win32/MsxmlDocuments.h"
#include "platform/xml/win32/NodeCalls.h"
#include "platform/xml/win32/XmlAccess.h"

namespace windows::com::xml {

namespace {

using namespace msxml;

// The DOM's parent: attributes and the document node have none.
IXMLDOMNode* parentOf(IXMLDOMNode* node) {
    IXMLDOMNode* parent = nullptr;
    if (node->get_parentNode(&parent) != S_OK) return nullptr;
    return parent;
}

// Where a node sits: the positions among its siblings from its topmost ancestor
// down, and whether that ancestor is the document node.
struct Position {
    bool inDocument = false;
    std::vector<long> path;
};

Position positionOf(IXMLDOMNode* node) {
    Position position;
    ComRef<IXMLDOMNode> current;
    node->AddRef();
    *current.receive() = node;
    for (;;) {
        ComRef<IXMLDOMNode> parent;
        *parent.receive() = parentOf(current.get());
        if (!parent) break;
        long index = 0;
        ComRef<IXMLDOMNode> sibling;
        current->get_previousSibling(sibling.receive());
        while (sibling) {
            ++index;
            ComRef<IXMLDOMNode> previous;
            sibling->get_previousSibling(previous.receive());
            sibling = std::move(previous);
        }
        position.path.insert(position.path.begin(), index);
        current = std::move(parent);
    }
    position.inDocument = nodeTypeOf(current.get()) == NODE_DOCUMENT;
    return position;
}

// Whether a and b, both of one tree, are the same node. COM's identity of an object
// is its IUnknown; a parser may hand out several objects for one node (Wine's
// does), so nodes in the document are also the same where their positions are.
bool sameNode(IXMLDOMNode* a, IXMLDOMNode* b) {
    if (a == b) return true;
    ComRef<IUnknown> first = queryInterface<IUnknown>(a, IID_IUnknown);
    ComRef<IUnknown> second = queryInterface<IUnknown>(b, IID_IUnknown);
    if (first && first.get() == second.get()) return true;
    const Position one = positionOf(a);
    const Position other = positionOf(b);
    return one.inDocument && other.inDocument && one.path == other.path;
}

// Whether node may be an ancestor-or-self of parent. A node outside the document
// cannot be told apart from another one by position, so the answer is yes when
// both lie outside it.
bool mayHold(IXMLDOMNode* node, IXMLDOMNode* parent) {
    if (sameNode(node, parent)) return true;
    const Position outer = positionOf(node);
    const Position inner = positionOf(parent);
    if (outer.inDocument != inner.inDocument) return false;
    if (!outer.inDocument) return true;
    return outer.path.size() < inner.path.size() &&
           std::equal(outer.path.begin(), outer.path.end(), inner.path.begin());
}

bool holdsChildren(int type) { return type == NODE_ELEMENT || type == NODE_DOCUMENT; }

bool isMovable(int type) {
    switch (type) {
        case NODE_ELEMENT:
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
        case NODE_ENTITY_REFERENCE:
        case NODE_PROCESSING_INSTRUCTION:
        case NODE_COMMENT: return true;
        default: return false;
    }
}

bool hasElementChild(IXMLDOMNode* parent) {
    ComRef<IXMLDOMNode> child;
    parent->get_firstChild(child.receive());
    while (child) {
        if (nodeTypeOf(child.get()) == NODE_ELEMENT) return true;
        ComRef<IXMLDOMNode> next;
        child->get_nextSibling(next.receive());
        child = std::move(next);
    }
    return false;
}

// Whether the tree allows child as the last child of parent: a document holds one
// element besides comments and instructions, and no node may hold itself. Checked
// before the parser is asked, which does not refuse every such change itself.
bool mayAppend(IXMLDOMNode* parent, IXMLDOMNode* child) {
    const int parentType = nodeTypeOf(parent);
    const int childType = nodeTypeOf(child);
    if (!holdsChildren(parentType) || !isMovable(childType)) return false;
    if (mayHold(child, parent)) return false;
    if (parentType != NODE_DOCUMENT) return true;
    if (childType == NODE_ELEMENT) return !hasElementChild(parent);
    return childType == NODE_PROCESSING_INSTRUCTION || childType == NODE_COMMENT;
}

}  // namespace

XmlNode::XmlNode(std::shared_ptr<XmlTree> tree, void* node) : _tree(std::move(tree)), _node(node) {}

XmlNode::~XmlNode() = default;

XmlNode XmlNode::getParent() const {
    IXMLDOMNode* parent = parentOf(static_cast<IXMLDOMNode*>(_node));
    if (parent == nullptr) throwXmlFailure("Error when getting the parent node.", platform::winerror::NOT_FOUND);
    return XmlAccess::makeNode(_tree, _tree->keep(parent));
}

bool XmlNode::hasParent() const {
    ComRef<IXMLDOMNode> parent;
    *parent.receive() = parentOf(static_cast<IXMLDOMNode*>(_node));
    return static_cast<bool>(parent);
}

XmlNodeList XmlNode::getChildren() const {
    ComRef<IXMLDOMNodeList> children;
    const HRESULT result = static_cast<IXMLDOMNode*>(_node)->get_childNodes(children.receive());
    return listOf(_tree, result, children.get(), "Error when getting the children to a node.");
}

void XmlNode::appendChild(const XmlNode& child) {
    const std::string message = "Error when appending a child node.";
    _tree->requireWritable(message);
    if (child._tree != _tree || !mayAppend(static_cast<IXMLDOMNode*>(_node), XmlAccess::node(child))) {
        throwXmlFailure(message, platform::winerror::INVALID_PARAMETER);
    }
    ComRef<IXMLDOMNode> appended;
    const HRESULT result = static_cast<IXMLDOMNode*>(_node)->appendChild(XmlAccess::node(child), appended.receive());
    if (result != S_OK) throwXmlFailure(message, errorOfResult(result, platform::winerror::INVALID_PARAMETER));
}

void XmlNode::removeChild(const XmlNode& child) {
    const std::string message = "Error when removing a child node.";
    _tree->requireWritable(message);
    if (child._tree != _tree) throwXmlFailure(message, platform::winerror::NOT_FOUND);
    ComRef<IXMLDOMNode> removed;
    const HRESULT result = static_cast<IXMLDOMNode*>(_node)->removeChild(XmlAccess::node(child), removed.receive());
    // The parser refuses a node that is not a child with an invalid argument.
    if (result != S_OK) throwXmlFailure(message, platform::winerror::NOT_FOUND);
}

void XmlNode::removeAllChildren() {
    _tree->requireWritable("Error when removing a child node.");
    const XmlNodeList children = getChildren();
    std::vector<XmlNode> handles;
    for (int i = 0; i < children.getLength(); ++i) handles.push_back(children.getItem(i));
    for (const XmlNode& child : handles) removeChild(child);
}

int XmlNode::getNodeType() const { return nodeTypeOf(static_cast<IXMLDOMNode*>(_node)); }

bool XmlNode::operator==(const XmlNode& other) const {
    return _tree == other._tree && sameNode(static_cast<IXMLDOMNode*>(_node), static_cast<IXMLDOMNode*>(other._node));
}

}  // namespace windows::com::xml
