// Windows only: the document over MSXML 3.0.
#include "platform/xml/XmlDocument.h"

#include <vector>

#include "platform/failure/LastError.h"
#include "platform/xml/ParseErrorReport.h"
#include "platform/xml/SharedParses.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/win32/DocumentFiles.h"
#include "platform/xml/win32/MsxmlDocuments.h"
#include "platform/xml/win32/NodeCalls.h"
#include "platform/xml/win32/WideText.h"
#include "platform/xml/win32/XmlAccess.h"

namespace windows::com::xml {

namespace {

using namespace msxml;
using platform::winerror::INVALID_DATA;
using platform::winerror::INVALID_PARAMETER;

}  // namespace

// Each document begins with its own empty tree, so _tree is set from the moment of construction.
XmlDocument::XmlDocument() : _tree(newTree()) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::loadXml(const std::string& text) {
    // A text that SharedParses has already kept reuses that tree and skips parsing.
    if (auto shared = SharedParses::treeOf(text)) {
        _tree = std::move(shared);
        return;
    }
    // Every load parses into a document of its own, so that handles into an earlier
    // content stay as they were.
    auto tree = newTree();
    std::string report;
    if (loadBytes(*tree, text, report)) {
        // Only successful parses are kept for sharing, so a text that fails is parsed again on
        // every attempt.
        SharedParses::keep(text, tree);
        _tree = std::move(tree);
        return;
    }
    // On failure the document gets a new empty tree rather than keeping its previous content, and
    // only then throws.
    _tree = newTree();
    throwXmlFailure("Error when loading the XML document from the memory.\n\n" + report, INVALID_DATA);
}

void XmlDocument::loadFile(const std::string& path) {
    const std::string message = "Error when loading the XML document " + path + "\n\n";
    std::string bytes;
    const int readError = readDocumentFile(path, bytes);
    auto tree = newTree();
    std::string report;
    // When reading fails, the short-circuit skips loadBytes, and the read's own error code is
    // thrown rather than INVALID_DATA.
    if (readError == 0 && loadBytes(*tree, bytes, report)) {
        _tree = std::move(tree);
        return;
    }
    _tree = std::move(tree = newTree());
    // The read error is turned into a parser-style report through unreadableFileError, so both
    // failures print in the same way.
    if (readError != 0) throwXmlFailure(message + parseErrorReport(unreadableFileError(readError)), readError);
    throwXmlFailure(message + report, INVALID_DATA);
}

std::string XmlDocument::getXml() const {
    Bstr text;
    // The result of get_xml is not checked; if the call fails the Bstr stays null and the text is
    // empty.
    _tree->document()->get_xml(text.receive());
    return fromBstr(text.get());
}

void XmlDocument::save(const std::string& path) const {
    const std::string message = "Error when saving the XML document to the file " + path;
    // The serialized UTF-8 text goes through the spare-file write, so a save that fails leaves the
    // old file whole.
    if (const int error = replaceDocumentFile(path, getXml())) throwXmlFailure(message, error);
}

XmlNodeList XmlDocument::selectNodes(const std::string& xpath) const {
    // The document node is the context, so a relative expression starts at the root.
    return selectIn(_tree, _tree->documentNode(), xpath);
}

XmlNodeList XmlDocument::getElementsByTagName(const std::string& tag) const {
    const std::string message = "Error when getting XML elements by tag name.";
    Bstr name;
    if (!toBstr(tag, name)) throwXmlFailure(message, INVALID_PARAMETER);
    ComRef<IXMLDOMNodeList> list;
    const HRESULT result = _tree->document()->getElementsByTagName(name.get(), list.receive());
    return listOf(_tree, result, list.get(), message);
}

XmlNode XmlDocument::createNode(const XmlNodeTypeValue& type, const std::string& name,
                                const std::string& namespaceUri) {
    const std::string message =
        "Could not create the XML node '" + name + "' in the namespace URI '" + namespaceUri + "'.";
    // Writability is checked before any conversion or parser call.
    _tree->requireWritable(message);
    Variant kind;
    // The type is either a DOM type number, passed as VT_I4, or a type name, passed as VT_BSTR.
    if (const int* number = std::get_if<int>(&type)) {
        kind.get().vt = VT_I4;
        kind.get().lVal = *number;
    } else {
        Bstr typeName;
        if (!toBstr(std::get<std::string>(type), typeName)) throwXmlFailure(message, INVALID_PARAMETER);
        kind.get().vt = VT_BSTR;
        // release hands the string to the variant, so it is freed once, by Variant's clear, and
        // not by the Bstr too.
        kind.get().bstrVal = typeName.release();
    }
    Bstr wideName;
    Bstr wideNamespace;
    if (!toBstr(name, wideName) || !toBstr(namespaceUri, wideNamespace)) throwXmlFailure(message, INVALID_PARAMETER);
    IXMLDOMNode* node = nullptr;
    const HRESULT result = _tree->document()->createNode(kind.get(), wideName.get(), wideNamespace.get(), &node);
    if (result != S_OK || node == nullptr) {
        // A node handed out together with a failing result is released before throwing.
        if (node != nullptr) node->Release();
        throwXmlFailure(message, errorOfResult(result, INVALID_PARAMETER));
    }
    // makeNode requires a node the tree keeps, so keep takes the created reference first.
    return XmlAccess::makeNode(_tree, _tree->keep(node));
}

}  // namespace windows::com::xml
