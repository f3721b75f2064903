// Windows only: MSXML documents and their loads.
#include "platform/xml/win32/MsxmlDocuments.h"

#include <cstring>

#include "platform/failure/LastError.h"
#include "platform/xml/XmlFailure.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/win32/WideText.h"

namespace windows::com::xml {

namespace {

using namespace msxml;

// Class context 7: in-process server, in-process handler or local server.
constexpr DWORD ANY_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Every set-up failure throws; an S_FALSE result, which carries no error code, is reported as
// INVALID_FUNCTION.
[[noreturn]] void setUpFailed(const std::string& message, HRESULT result) {
    throwXmlFailure(message, errorOfResult(result, platform::winerror::INVALID_FUNCTION));
}

// A VARIANT holding the bytes as an array of unsigned bytes, as load takes them.
bool byteArrayOf(const std::string& bytes, Variant& value) {
    // The ULONG cast does not truncate, because loadBytes rejects any size above MAXLONG before
    // calling this.
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (array == nullptr) return false;
    void* data = nullptr;
    if (SafeArrayAccessData(array, &data) != S_OK) {
        SafeArrayDestroy(array);
        return false;
    }
    // memcpy is skipped for empty bytes, where there is nothing to copy.
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    // receive clears the old content first; after that the variant owns the array, and
    // VariantClear in Variant's destructor destroys it.
    VARIANT& variant = *value.receive();
    variant.vt = VT_ARRAY | VT_UI1;
    variant.parray = array;
    return true;
}

// The parser's report of its last load, field by field; the fields it cannot give
// stay empty.
bool readParseError(IXMLDOMDocument2* document, ParseError& error) {
    ComRef<IXMLDOMParseError> report;
    // An S_OK result that still hands out no report object is treated the same as having no
    // report.
    if (document->get_parseError(report.receive()) != S_OK || !report) return false;
    long value = 0;
    if (report->get_errorCode(&value) == S_OK) error.code = value;
    if (report->get_line(&value) == S_OK) error.line = value;
    if (report->get_linepos(&value) == S_OK) error.column = value;
    Bstr text;
    // The one Bstr is reused: receive frees the reason before get_srcText fills it.
    if (report->get_reason(text.receive()) == S_OK) error.description = trimXmlSpace(fromBstr(text.get()));
    if (report->get_srcText(text.receive()) == S_OK) error.sourceLine = fromBstr(text.get());
    return true;
}

}  // namespace

int errorOfResult(HRESULT result, int fallback) {
    // Example: 0x80070002 has facility FACILITY_WIN32 and gives 2, while E_OUTOFMEMORY belongs to
    // another facility and is returned as its own negative int.
    if (result == S_FALSE) return fallback;
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) return HRESULT_CODE(result);
    return static_cast<int>(result);
}

std::shared_ptr<XmlTree> newTree() {
    ComRef<IXMLDOMDocument> document;
    HRESULT result = CoCreateInstance(CLSID_DOM_DOCUMENT_30, nullptr, ANY_SERVER, IID_IXMLDOMDocument,
                                      reinterpret_cast<void**>(document.receive()));
    if (result != S_OK) setUpFailed("Error when creating the DOM_DOCUMENT_INSTANCE.", result);
    ComRef<IXMLDOMDocument2> extended;
    // setProperty and the load switches exist only on IXMLDOMDocument2, so the document created
    // above is queried for it.
    result = document->QueryInterface(IID_DOM_DOCUMENT_2, reinterpret_cast<void**>(extended.receive()));
    if (result != S_OK) setUpFailed("Error when assigning IXMLDOMDocument2.", result);

    Bstr name;
    name.reset(SysAllocString(L"SelectionLanguage"));
    Variant value;
    value.get().vt = VT_BSTR;
    value.get().bstrVal = SysAllocString(L"XPath");
    // If either allocation fails the result is E_OUTOFMEMORY. The name and the value are freed by
    // their owners on every path, the throw included.
    result = name.get() && value.get().bstrVal ? extended->setProperty(name.get(), value.get()) : E_OUTOFMEMORY;
    if (result != S_OK) setUpFailed("Error when setting property \"SelectionLanguage\".", result);
    // As the document's set-up prescribes, these three results are not checked.
    extended->put_validateOnParse(VARIANT_FALSE);
    extended->put_resolveExternals(VARIANT_FALSE);
    extended->put_async(VARIANT_FALSE);

    ComRef<IXMLDOMNode> node = queryInterface<IXMLDOMNode>(extended.get(), IID_IXMLDOMNode);
    if (!node) setUpFailed("Error when creating the DOM_DOCUMENT_INSTANCE.", E_NOINTERFACE);
    // Both references move into the tree, so none of them is released when this function returns.
    return std::make_shared<XmlTree>(std::move(extended), std::move(node));
}

bool loadBytes(XmlTree& tree, const std::string& bytes, std::string& report) {
    Variant source;
    // Sizes above MAXLONG, or a failure to build the array, are reported in the parser's report
    // format with the code E_OUTOFMEMORY.
    if (bytes.size() > MAXLONG || !byteArrayOf(bytes, source)) {
        ParseError error;
        error.code = static_cast<long>(E_OUTOFMEMORY);
        error.description = "There is not enough memory to parse the document.";
        report = parseErrorReport(error);
        return false;
    }
    VARIANT_BOOL parsed = VARIANT_FALSE;
    const HRESULT result = tree.document()->load(source.get(), &parsed);
    // Success requires both an S_OK result and a true parsed flag; S_OK together with
    // VARIANT_FALSE is a failed parse and is explained from the parser's report.
    if (result == S_OK && parsed == VARIANT_TRUE) return true;
    ParseError error;
    if (!readParseError(tree.document(), error)) {
        report = "Could not get parse error object.";
        return false;
    }
    // When the report carries no code, the HRESULT of load is used as its code.
    if (error.code == 0) error.code = static_cast<long>(result);
    report = parseErrorReport(error);
    return false;
}

bool nodesOf(XmlTree& tree, IXMLDOMNodeList* list, std::vector<IXMLDOMNode*>& nodes) {
    long length = 0;
    if (list->get_length(&length) != S_OK) return false;
    nodes.clear();
    nodes.reserve(static_cast<std::size_t>(length));
    for (long i = 0; i < length; ++i) {
        IXMLDOMNode* node = nullptr;
        // A failure partway leaves nodes partly filled; the nodes already passed to keep stay with
        // the tree.
        if (list->get_item(i, &node) != S_OK || node == nullptr) return false;
        // The reference that get_item hands out is passed to tree.keep, because handles need nodes
        // kept by their tree.
        nodes.push_back(tree.keep(node));
    }
    return true;
}

}  // namespace windows::com::xml
