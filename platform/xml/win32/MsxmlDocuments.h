#pragma once
// Windows only: making MSXML documents, loading them from bytes, reading the
// parser's report and turning the parser's node lists into the layer's.

#include <memory>
#include <string>
#include <vector>

#include "platform/xml/ParseErrorReport.h"
#include "platform/xml/win32/XmlTree.h"

namespace windows::com::xml {

// A new empty MSXML 3.0 document: selections in XPath 1.0, no validation, no
// external entities or schemas, synchronous loads. Throws the set-up failure.
std::shared_ptr<XmlTree> newTree();

// Parses bytes (a document in any encoding it declares) into tree, which must be
// new; false for anything not well formed, with the text of the parser's report
// (parseErrorReport, or "Could not get parse error object." without one).
bool loadBytes(XmlTree& tree, const std::string& bytes, std::string& report);

// The nodes of a parser's list, kept by tree, in list order; false when the parser
// fails to hand them out.
bool nodesOf(XmlTree& tree, IXMLDOMNodeList* list, std::vector<IXMLDOMNode*>& nodes);

// The Windows error code that stands for a parser's result: the Win32 code inside
// an HRESULT of that facility, otherwise the HRESULT itself; fallback for S_FALSE.
int errorOfResult(HRESULT result, int fallback);

}  // namespace windows::com::xml
