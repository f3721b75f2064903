#pragma once
// Windows only: the MSXML document that all handles of one loaded content share.
// Handles hold plain pointers to nodes; the tree holds one reference to every node
// it handed out, so those nodes stay alive (removed ones too) until the last
// handle goes with the tree.

#include <string>
#include <unordered_set>

#include "platform/xml/win32/Msxml.h"

namespace windows::com::xml {

class XmlTree {
public:
    XmlTree(msxml::ComRef<IXMLDOMDocument2> document, msxml::ComRef<IXMLDOMNode> documentNode);
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    IXMLDOMDocument2* document() const { return _document.get(); }
    IXMLDOMNode* documentNode() const { return _documentNode.get(); }

    // A tree that several documents share (SharedParses) takes no changes.
    void makeReadOnly() { _readOnly = true; }
    // Throws the failure of the change named by message when the tree is read-only.
    void requireWritable(const std::string& message) const;

    // Takes over the caller's reference to node and keeps it; returns node.
    IXMLDOMNode* keep(IXMLDOMNode* node);

private:
    msxml::ComRef<IXMLDOMDocument2> _document;
    msxml::ComRef<IXMLDOMNode> _documentNode;
    std::unordered_set<IXMLDOMNode*> _kept;
    bool _readOnly = false;
};

}  // namespace windows::com::xml
