// Windows only: selections and node lists over MSXML.
#include "platform/xml/win32/NodeCalls.h"

#include <vector>

#include "platform/failure/LastError.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/win32/MsxmlDocuments.h"
#include "platform/xml/win32/WideText.h"
#include "platform/xml/win32/XmlAccess.h"

namespace windows::com::xml {

using namespace msxml;
using platform::winerror::INVALID_PARAMETER;

XmlNodeList selectIn(const std::shared_ptr<XmlTree>& tree, IXMLDOMNode* context, const std::string& xpath) {
    const std::string message = "Error when selecting nodes with the expression " + xpath + ".";
    Bstr expression;
    // An empty expression, or text that toBstr refuses, is rejected as INVALID_PARAMETER before
    // the parser is called.
    if (xpath.empty() || !toBstr(xpath, expression)) throwXmlFailure(message, INVALID_PARAMETER);
    ComRef<IXMLDOMNodeList> list;
    const HRESULT result = context->selectNodes(expression.get(), list.receive());
    // An expression that is no XPath, or gives no node set, is the caller's mistake.
    if (result == E_FAIL) throwXmlFailure(message, INVALID_PARAMETER);
    // Every other failure, including S_FALSE or a null list, goes through listOf and its error
    // mapping.
    return listOf(tree, result, list.get(), message);
}

XmlNodeList listOf(const std::shared_ptr<XmlTree>& tree, HRESULT result, IXMLDOMNodeList* list,
                   const std::string& message) {
    // S_FALSE carries no code, so errorOfResult turns it into INVALID_PARAMETER.
    if (result != S_OK || list == nullptr) throwXmlFailure(message, errorOfResult(result, INVALID_PARAMETER));
    std::vector<IXMLDOMNode*> nodes;
    // Any failure to read the items is reported as NOT_ENOUGH_MEMORY, whatever the parser's cause.
    if (!nodesOf(*tree, list, nodes)) throwXmlFailure(message, platform::winerror::NOT_ENOUGH_MEMORY);
    return XmlAccess::makeList(tree, nodes);
}

int nodeTypeOf(IXMLDOMNode* node) {
    DOMNodeType type = NODE_INVALID;
    // 0 is NODE_INVALID, which is no real node type, so a failed read never matches NODE_ELEMENT
    // (1) or any other type a caller checks for.
    if (node->get_nodeType(&type) != S_OK) return 0;
    return static_cast<int>(type);
}

}  // namespace windows::com::xml
