/*
 * Builds the text reports of failed XML loads. unreadableFileError turns a Windows error into a
 * ParseError, sourceLineOf picks the failing line out of the document text, and parseErrorReport
 * lays the fields out one per line.
 */
#include "platform/xml/ParseErrorReport.h"

#include <cstdint>

#include "platform/failure/SystemErrors.h"
#include "platform/xml/XmlText.h"

namespace windows::com::xml {

namespace {

std::string orNotAvailable(const std::string& text) { return text.empty() ? "N/A" : text; }

}  // namespace

std::string parseErrorReport(const ParseError& error) {
    return "Error Code: " + std::to_string(error.code) + "\n" +
           "Line: " + std::to_string(error.line) + "\n" +
           "Row: " + std::to_string(error.column) + "\n" +
           "Description: " + orNotAvailable(error.description) + "\n" +
           "Error line: " + orNotAvailable(error.sourceLine) + "\n";
}

ParseError unreadableFileError(int windowsError) {
    ParseError error;
    // Only the low 16 bits of the error are kept, under the 0x80070000 prefix; error 2 gives
    // 0x80070002.
    error.code = static_cast<std::int32_t>(0x80070000u | static_cast<std::uint32_t>(windowsError & 0xFFFF));
    std::string text;
    if (platformErrorText(windowsError, text)) error.description = trimXmlSpace(text);
    return error;
}

std::string sourceLineOf(const std::string& text, long line) {
    if (line < 1) return "";
    std::size_t start = 0;
    for (long current = 1; current < line; ++current) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) return "";
        start = end + 1;
    }
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

}  // namespace windows::com::xml
