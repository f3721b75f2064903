#pragma once
// Windows only: the parser calls that documents and elements share.

#include <memory>
#include <string>

#include "platform/xml/XmlNodeList.h"
#include "platform/xml/win32/XmlTree.h"

namespace windows::com::xml {

// The nodes the XPath 1.0 expression selects with context as context node, in
// document order; throws "Error when selecting nodes with the expression ...".
XmlNodeList selectIn(const std::shared_ptr<XmlTree>& tree, IXMLDOMNode* context, const std::string& xpath);

// The layer's list of a list the parser handed out with result; throws message
// when the call failed or its nodes cannot be read.
XmlNodeList listOf(const std::shared_ptr<XmlTree>& tree, HRESULT result, IXMLDOMNodeList* list,
                   const std::string& message);

// The DOM's node-type number of node; 0 when the parser does not say.
int nodeTypeOf(IXMLDOMNode* node);

}  // namespace windows::com::xml
