/*
 * Holds the document as a shared XmlTree over a libxml2 document. Lists and nodes handed out share
 * that tree, so it lives as long as any of them. Text loads first look for a tree of the innermost
 * SharedParses scope and keep what they parse there, while file loads never share. A failed load
 * swaps in an empty tree before throwing. Changes first pass requireWritable, which fails on
 * shared trees, and output is UTF-8 serialised by libxml2.
 */
#include "platform/xml/XmlDocument.h"

#include <vector>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/failure/prefix/ErrnoErrors.h"
#include "platform/file/FileReplacement.h"
#include "platform/xml/SharedParses.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/prefix/DocumentFiles.h"
#include "platform/xml/prefix/DocumentParser.h"
#include "platform/xml/prefix/NodeFactory.h"
#include "platform/xml/prefix/NodeQueries.h"
#include "platform/xml/prefix/XPathSelection.h"
#include "platform/xml/prefix/XmlAccess.h"

namespace windows::com::xml {

namespace {

// The document in UTF-8; false when it could not be serialised.
bool serialise(xmlDocPtr document, std::string& bytes) {
    bytes.clear();
    // A document with no children gives empty text rather than a lone declaration.
    if (document->children == nullptr) return true;
    libxml::enter();
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document, &buffer, &size, "UTF-8");
    const libxml::OwnedString owned(buffer);
    if (buffer == nullptr || size < 0) return false;
    bytes.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return true;
}

}  // namespace

XmlDocument::XmlDocument() : _tree(emptyTree()) {
    // emptyTree gives null when no document can be made, which is reported as out of memory.
    if (_tree == nullptr) {
        throwXmlFailure("Error when creating the DOM_DOCUMENT_INSTANCE.", platform::winerror::NOT_ENOUGH_MEMORY);
    }
}

XmlDocument::~XmlDocument() = default;

void XmlDocument::loadXml(const std::string& text) {
    // Reuse needs an exact match of the whole text within the innermost scope.
    if (auto shared = SharedParses::treeOf(text)) {
        _tree = std::move(shared);
        return;
    }
    ParseError error;
    if (auto tree = parseDocument(text, error)) {
        SharedParses::keep(text, tree);
        _tree = std::move(tree);
        return;
    }
    // The previous tree is dropped even on failure. It stays only if no empty tree can be made.
    if (auto empty = emptyTree()) _tree = std::move(empty);
    throwXmlFailure("Error when loading the XML document from the memory.\n\n" + parseErrorReport(error),
                    platform::winerror::INVALID_DATA);
}

void XmlDocument::loadFile(const std::string& path) {
    const std::string message = "Error when loading the XML document " + path + "\n\n";
    std::string bytes;
    ParseError error;
    const int readError = readDocumentFile(path, bytes);
    // A read error skips parsing. The thrown code is then the read error itself, with a report
    // built from it, while a parse failure throws INVALID_DATA.
    std::shared_ptr<XmlTree> tree = readError == 0 ? parseDocument(bytes, error) : nullptr;
    if (tree != nullptr) {
        _tree = std::move(tree);
        return;
    }
    if (auto empty = emptyTree()) _tree = std::move(empty);
    if (readError != 0) throwXmlFailure(message + parseErrorReport(unreadableFileError(readError)), readError);
    throwXmlFailure(message + parseErrorReport(error), platform::winerror::INVALID_DATA);
}

std::string XmlDocument::getXml() const {
    std::string bytes;
    // On a serialisation failure, bytes stay cleared, so the result is empty text.
    serialise(_tree->document(), bytes);
    return bytes;
}

void XmlDocument::save(const std::string& path) const {
    const std::string message = "Error when saving the XML document to the file " + path;
    std::string bytes;
    if (!serialise(_tree->document(), bytes)) throwXmlFailure(message, platform::winerror::NOT_ENOUGH_MEMORY);
    // replaceFile gives an errno on failure, which is mapped to a Windows error for the exception.
    if (const auto failure = platform::file::replaceFile(path, bytes))
        throwXmlFailure(message, platform::windowsErrorOfErrno(failure.value()));
}

XmlNodeList XmlDocument::selectNodes(const std::string& xpath) const {
    std::vector<xmlNodePtr> nodes;
    // The expression is evaluated with the document node as context. Any nonzero result is thrown
    // together with the expression.
    const int error = selectXPath(_tree->document(), _tree->documentNode(), xpath, nodes);
    if (error != platform::winerror::SUCCESS) {
        throwXmlFailure("Error when selecting nodes with the expression " + xpath + ".", error);
    }
    return XmlAccess::makeList(_tree, nodes);
}

XmlNodeList XmlDocument::getElementsByTagName(const std::string& tag) const {
    return XmlAccess::makeList(_tree, elementsNamed(_tree->documentNode(), tag));
}

XmlNode XmlDocument::createNode(const XmlNodeTypeValue& type, const std::string& name,
                                const std::string& namespaceUri) {
    _tree->requireWritable("Could not create the XML node '" + name + "' in the namespace URI '" + namespaceUri + "'.");
    // The preset is reported if createTreeNode fails without setting its own code.
    int error = platform::winerror::INVALID_PARAMETER;
    const int number = nodeTypeNumberOf(type);
    xmlNodePtr node = createTreeNode(_tree->document(), number, name, namespaceUri, error);
    if (node == nullptr) {
        throwXmlFailure("Could not create the XML node '" + name + "' in the namespace URI '" + namespaceUri + "'.",
                        error);
    }
    // The new node belongs to no parent yet, so the tree records it and frees it if it is never
    // appended.
    _tree->adopt(node);
    return XmlAccess::makeNode(_tree, node);
}

}  // namespace windows::com::xml
