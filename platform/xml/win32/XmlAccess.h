#pragma once
// Windows only: the implementation's view of the handle classes: the MSXML node
// behind a handle, and handles made of nodes.

#include <vector>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/win32/XmlTree.h"

namespace windows::com::xml {

class XmlAccess {
public:
    static IXMLDOMNode* node(const XmlNode& handle) { return static_cast<IXMLDOMNode*>(handle._node); }
    static const std::shared_ptr<XmlTree>& tree(const XmlNode& handle) { return handle._tree; }
    static const std::shared_ptr<XmlTree>& tree(const XmlDocument& document) { return document._tree; }

    // node must be kept by tree.
    static XmlNode makeNode(std::shared_ptr<XmlTree> tree, IXMLDOMNode* node) { return XmlNode(std::move(tree), node); }
    static XmlNodeList makeList(std::shared_ptr<XmlTree> tree, const std::vector<IXMLDOMNode*>& nodes) {
        return XmlNodeList(std::move(tree), std::vector<void*>(nodes.begin(), nodes.end()));
    }
};

}  // namespace windows::com::xml
