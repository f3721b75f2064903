// Windows only: the nodes a document handed out, kept for its handles.
#include "platform/xml/win32/XmlTree.h"

#include "platform/failure/LastError.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/XmlTreeControl.h"

namespace windows::com::xml {

// The document and its document node are held by reference-counted members; the set of kept nodes
// starts empty and fills only through keep.
XmlTree::XmlTree(msxml::ComRef<IXMLDOMDocument2> document, msxml::ComRef<IXMLDOMNode> documentNode)
    : _document(std::move(document)), _documentNode(std::move(documentNode)) {}

// Drops the single reference held for each distinct kept node. The document and document node are
// released afterwards, by their own members.
XmlTree::~XmlTree() {
    for (IXMLDOMNode* node : _kept) node->Release();
}

void XmlTree::requireWritable(const std::string& message) const {
    if (_readOnly) throwXmlFailure(message, platform::winerror::ACCESS_DENIED);
}

IXMLDOMNode* XmlTree::keep(IXMLDOMNode* node) {
    // A pointer already in the set has its reference held once already, so the caller's extra
    // reference is released at once. The set then holds exactly one reference per node, and the
    // returned pointer stays valid as long as the tree.
    if (!_kept.insert(node).second) node->Release();
    return node;
}

void makeReadOnly(XmlTree& tree) { tree.makeReadOnly(); }

}  // namespace windows::com::xml
