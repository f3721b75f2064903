// Windows only: the element view over MSXML elements.
#include "platform/xml/XmlElement.h"

#include "platform/failure/LastError.h"
#include "platform/xml/AttributeValues.h"
#include "platform/xml/XmlExceptions.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/win32/MsxmlDocuments.h"
#include "platform/xml/win32/NodeCalls.h"
#include "platform/xml/win32/WideText.h"
#include "platform/xml/win32/XmlAccess.h"

namespace windows::com::xml {

namespace {

using namespace msxml;
using platform::winerror::INVALID_PARAMETER;

// The element interface of a node the view has checked to be an element.
ComRef<IXMLDOMElement> elementOf(void* node) {
    // Gives an empty ComRef when the node does not offer the element interface.
    return queryInterface<IXMLDOMElement>(static_cast<IXMLDOMNode*>(node), IID_IXMLDOMElement);
}

}  // namespace

XmlElement::XmlElement(const XmlNode& node) : XmlNode(node) {}

XmlElement::~XmlElement() = default;

void XmlElement::_requireElement() const {
    const int type = nodeTypeOf(static_cast<IXMLDOMNode*>(_node));
    // Both the type number and the element interface must hold; a type of 0 in the message means
    // the parser did not report one.
    if (type != NODE_ELEMENT || !elementOf(_node)) {
        throw XMLException("Error when using an XML node of type " + std::to_string(type) + " as an element.");
    }
}

bool XmlElement::hasAttribute(const std::string& name) const {
    _requireElement();
    const std::string message = "Error when checking if the attribute " + name + " exists.";
    Bstr wide;
    // An empty name is refused here, before the parser is asked.
    if (name.empty() || !toBstr(name, wide)) throwXmlFailure(message, INVALID_PARAMETER);
    ComRef<IXMLDOMAttribute> attribute;
    const HRESULT result = elementOf(_node)->getAttributeNode(wide.get(), attribute.receive());
    // S_FALSE means the attribute is absent. E_INVALIDARG throws, and every other result counts as
    // present.
    if (result == E_INVALIDARG) throwXmlFailure(message, INVALID_PARAMETER);
    return result != S_FALSE;
}

std::string XmlElement::getAttribute(const std::string& name) const {
    _requireElement();
    const std::string message = "Error when getting the attribute '" + name + "' from an element.";
    Bstr wide;
    if (!toBstr(name, wide)) throwXmlFailure(message, INVALID_PARAMETER);
    Variant value;
    const HRESULT result = elementOf(_node)->getAttribute(wide.get(), value.receive());
    // A missing attribute makes getAttribute return S_FALSE, which errorOfResult maps to
    // NOT_FOUND; an S_OK result whose value is not a string is also refused.
    if (result != S_OK || value.get().vt != VT_BSTR) {
        throwXmlFailure(message, errorOfResult(result, platform::winerror::NOT_FOUND));
    }
    return fromBstr(value.get().bstrVal);
}

bool XmlElement::getAttributeAsBool(const std::string& name) const {
    // The name is passed along with the text so that booleanOfAttribute has it for its own
    // handling.
    return booleanOfAttribute(name, getAttribute(name));
}

// Any failure in getAttribute throws before integerOfText is reached; the same holds for the
// double variant below.
int XmlElement::getAttributeAsInt(const std::string& name) const { return integerOfText(getAttribute(name)); }

double XmlElement::getAttributeAsDouble(const std::string& name) const { return doubleOfText(getAttribute(name)); }

void XmlElement::setAttribute(const std::string& name, const std::string& value) {
    _requireElement();
    const std::string message = "Error when setting attribute " + name + " with value " + value + ".";
    // The order is fixed: the element check, then writability, then the argument conversions.
    _tree->requireWritable(message);
    Bstr wideName;
    Bstr wideValue;
    if (name.empty() || !toBstr(name, wideName) || !toBstr(value, wideValue)) {
        throwXmlFailure(message, INVALID_PARAMETER);
    }
    Variant text;
    text.get().vt = VT_BSTR;
    // The value string moves into the variant, which frees it when cleared; the name stays owned
    // by its Bstr.
    text.get().bstrVal = wideValue.release();
    const HRESULT result = elementOf(_node)->setAttribute(wideName.get(), text.get());
    if (result != S_OK) throwXmlFailure(message, errorOfResult(result, INVALID_PARAMETER));
}

std::string XmlElement::getText() const {
    _requireElement();
    Bstr text;
    if (static_cast<IXMLDOMNode*>(_node)->get_text(text.receive()) != S_OK) {
        throw XMLException("Could not get the text from a node in the XML document, using 'get_text'");
    }
    // get_text joins the text of the node and everything below it; XML white space is then trimmed
    // from both ends.
    return trimXmlSpace(fromBstr(text.get()));
}

void XmlElement::setText(const std::string& text) {
    _requireElement();
    const std::string message = "Error when setting the text of an element. Text: " + text;
    _tree->requireWritable(message);
    Bstr wide;
    if (!toBstr(text, wide)) throwXmlFailure(message, INVALID_PARAMETER);
    ComRef<IXMLDOMText> textNode;
    // Empty text creates no text node, so the element ends up with no children at all.
    if (!text.empty()) {
        // The text node is made before any child is removed, so a failure here leaves the element
        // unchanged.
        const HRESULT made = _tree->document()->createTextNode(wide.get(), textNode.receive());
        if (made != S_OK) throwXmlFailure(message, errorOfResult(made, INVALID_PARAMETER));
    }
    // The old children are taken out one by one rather than replaced by put_text,
    // so that they stay alive (with the tree) for handles that refer to them.
    const XmlNodeList children = getChildren();
    for (int i = 0; i < children.getLength(); ++i) {
        ComRef<IXMLDOMNode> removed;
        const HRESULT result =
            static_cast<IXMLDOMNode*>(_node)->removeChild(XmlAccess::node(children.getItem(i)), removed.receive());
        // A failure partway leaves the children before it already removed.
        if (result != S_OK) throwXmlFailure(message, errorOfResult(result, INVALID_PARAMETER));
    }
    if (!textNode) return;
    ComRef<IXMLDOMNode> appended;
    const HRESULT result = static_cast<IXMLDOMNode*>(_node)->appendChild(textNode.get(), appended.receive());
    if (result != S_OK) throwXmlFailure(message, errorOfResult(result, INVALID_PARAMETER));
}

std::string XmlElement::getTagName() const {
    _requireElement();
    Bstr name;
    const HRESULT result = elementOf(_node)->get_tagName(name.receive());
    if (result != S_OK) {
        throwXmlFailure("Error when getting the tag name of an element.", errorOfResult(result, INVALID_PARAMETER));
    }
    return fromBstr(name.get());
}

XmlNodeList XmlElement::getElementsByTagName(const std::string& tag) const {
    _requireElement();
    const std::string message = "Error when getting XML elements by tag name from another element.";
    Bstr name;
    if (!toBstr(tag, name)) throwXmlFailure(message, INVALID_PARAMETER);
    ComRef<IXMLDOMNodeList> list;
    const HRESULT result = elementOf(_node)->getElementsByTagName(name.get(), list.receive());
    // Only descendants of this element are listed, and each found node is kept by the tree through
    // listOf.
    return listOf(_tree, result, list.get(), message);
}

XmlNodeList XmlElement::selectNodes(const std::string& xpath) const {
    _requireElement();
    // This element is the context node, so a relative expression starts at it instead of the root.
    return selectIn(_tree, static_cast<IXMLDOMNode*>(_node), xpath);
}

}  // namespace windows::com::xml
