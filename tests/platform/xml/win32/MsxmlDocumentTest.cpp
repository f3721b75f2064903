// The XML layer over MSXML 3.0: loads and their reports, files, encodings, the
// tree's parents and edits, shared parses and threads. (Selections and attributes
// are the portable suites'.)
#include <gtest/gtest.h>

#include <thread>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/xml/ComInitializer.h"
#include "platform/xml/SharedParses.h"
#include "platform/xml/XmlDocument.h"
#include "tests/platform/xml/XmlTestSupport.h"
#include "tests/support/TempDir.h"

using namespace windows::com::xml;
using testing_support::TempDir;
using xml_test::failureOf;
namespace winerror = platform::winerror;

namespace {

// Head of every loadXml failure message; the parser report and the system text follow it.
const std::string MEMORY_FAILURE = "Error when loading the XML document from the memory.\n\n";

// The parser's report as the layer lays it out: five labelled lines, a negative
// code (parser codes have the high bit set), then the system text of the failure.
void expectReport(const std::string& message, const std::string& head, const std::string& tail) {
    // The head and tail must match exactly. What lies between is walked label by label, each label
    // starting a line that ends at the next newline, and nothing may remain after the fifth line.
    ASSERT_EQ(message.substr(0, head.size()), head) << message;
    std::string report = message.substr(head.size());
    ASSERT_GE(report.size(), tail.size()) << message;
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << message;
    // Cutting the tail off first leaves only the labelled lines, which lets the last check require
    // that the walk ends exactly at the report's end.
    report.resize(report.size() - tail.size());
    std::size_t at = 0;
    for (const char* label : {"Error Code: -", "Line: ", "Row: ", "Description: ", "Error line: "}) {
        SCOPED_TRACE(label);
        ASSERT_EQ(report.compare(at, std::string(label).size(), label), 0) << report;
        // The value after each label is not checked, only where its line ends, so any description
        // or line text passes.
        at = report.find('\n', at);
        ASSERT_NE(at, std::string::npos) << report;
        ++at;
    }
    EXPECT_EQ(at, report.size()) << report;
}

TEST(MsxmlDocument, TextThatIsNotWellFormedFailsWithTheParserReport) {
    windows::com::ComInitializer com;
    // Mismatched tags, plain text, an empty string, unclosed elements, two roots and malformed
    // bytes all fail the same way, ending with the INVALID_DATA mapping.
    for (const char* text :
         {"<a>\n  <b>x</c>\n</a>", "this is not xml", "", "<a>\r\n<b>", "<a/>\n<b/>", "<a>\xC3</a>"}) {
        SCOPED_TRACE(text);
        XmlDocument document;
        expectReport(failureOf([&] { document.loadXml(text); }), MEMORY_FAILURE,
                     "\n\n" + SystemErrors::map(winerror::INVALID_DATA));
    }
}

TEST(MsxmlDocument, AFailedLoadLeavesAnEmptyDocumentAndEarlierHandlesUsable) {
    windows::com::ComInitializer com;
    XmlDocument document;
    document.loadXml("<a><b>kept</b></a>");
    const XmlElement earlier(document.selectNodes("//b").getItem(0));
    // The failed reload empties the document, yet the element taken from the earlier tree still
    // reads its text.
    EXPECT_NE(failureOf([&] { document.loadXml("<a><b>half</b>"); }), "<no exception>");
    EXPECT_EQ(document.selectNodes("//*").getLength(), 0);
    EXPECT_EQ(earlier.getText(), "kept");
}

TEST(MsxmlDocument, DocumentsInOtherEncodingsArriveAsUtf8AndBlankTextIsDropped) {
    windows::com::ComInitializer com;
    XmlDocument document;
    // The declared encoding is honoured, and both text and attribute values come back as UTF-8.
    document.loadXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xE9t\xE9\">caf\xE9</a>");
    const XmlElement a(document.selectNodes("/a").getItem(0));
    EXPECT_EQ(a.getText(), "caf\xC3\xA9");
    EXPECT_EQ(a.getAttribute("n"), "\xC3\xA9t\xC3\xA9");

    // Whitespace-only text between elements is dropped, so a has two element children and b has
    // none. The blank inside the mixed content of c stays, giving "x y".
    document.loadXml("<a>\n  <b> </b>\n  <c>x <i>y</i></c>\n</a>");
    EXPECT_EQ(XmlElement(document.selectNodes("/a").getItem(0)).getChildren().getLength(), 2);
    EXPECT_EQ(XmlElement(document.selectNodes("//b").getItem(0)).getChildren().getLength(), 0);
    EXPECT_EQ(XmlElement(document.selectNodes("//c").getItem(0)).getText(), "x y");
}

TEST(MsxmlDocument, FilesAreReadSavedAndTheirFailuresReported) {
    windows::com::ComInitializer com;
    TempDir folder;
    // good holds DEFINITIONS, whose SIGNATURES selection yields three elements; saving and
    // reloading must keep them, and the third is checked.
    const std::string good = folder.write("definitions.xml", xml_test::DEFINITIONS).string();
    const std::string broken = folder.write("broken.xml", "<a>\n<b></a>\n").string();
    const std::string missing = (folder.path() / "missing.xml").string();

    XmlDocument document;
    document.loadFile(good);
    EXPECT_EQ(document.selectNodes(xml_test::SIGNATURES).getLength(), 3);
    const std::string copy = (folder.path() / "copy.xml").string();
    document.save(copy);
    XmlDocument again;
    again.loadFile(copy);
    EXPECT_EQ(XmlElement(again.selectNodes(xml_test::SIGNATURES).getItem(2)).getText(),
              "900150983cd24fb0d6963f7d28e17f72");

    // A file that is not well formed gets the same labelled report, under a head naming the path.
    expectReport(failureOf([&] { document.loadFile(broken); }),
                 "Error when loading the XML document " + broken + "\n\n",
                 "\n\n" + SystemErrors::map(winerror::INVALID_DATA));
    // Failures before any parsing, a missing file or a folder loaded as a file, give a fixed
    // report: the listed code, line and row 0, the error's system text with trailing blanks and
    // line ends cut, and N/A as the line.
    struct Case {
        std::string path;
        int error;
        long code;
    } const cases[] = {
        {missing, winerror::FILE_NOT_FOUND, -2147024894},
        {folder.path().string(), winerror::ACCESS_DENIED, -2147024891},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text;
        ASSERT_TRUE(platformErrorText(c.error, text));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        EXPECT_EQ(failureOf([&] { document.loadFile(c.path); }),
                  "Error when loading the XML document " + c.path + "\n\nError Code: " + std::to_string(c.code) +
                      "\nLine: 0\nRow: 0\nDescription: " + text + "\nError line: N/A\n\n\n" +
                      SystemErrors::map(c.error));
        // Each failed file load also leaves the document empty.
        EXPECT_EQ(document.selectNodes("//*").getLength(), 0);
    }
    // Saving into a folder that does not exist fails; only the start of the message is checked.
    EXPECT_EQ(failureOf([&] {
                  document.save((folder.path() / "no-folder" / "x.xml").string());
              }).rfind("Error when saving the XML document to the file ", 0),
              0u);
}

TEST(MsxmlDocument, ParentsEndAtTheDocumentNode) {
    windows::com::ComInitializer com;
    XmlDocument document;
    document.loadXml("<root><a/></root>");
    const XmlElement root(document.selectNodes("/root").getItem(0));
    // The root's parent is the document node, equal under == to what "/" selects. The document
    // node has no parent, and asking for one fails as NOT_FOUND.
    const XmlNode documentNode = root.getParent();
    EXPECT_EQ(documentNode.getNodeType(), NODE_DOCUMENT);
    EXPECT_TRUE(documentNode == document.selectNodes("/").getItem(0));
    EXPECT_TRUE(XmlElement(document.selectNodes("//a").getItem(0)).getParent() == root);
    EXPECT_FALSE(documentNode.hasParent());
    EXPECT_EQ(failureOf([&] { documentNode.getParent(); }),
              "Error when getting the parent node.\n\n" + SystemErrors::map(winerror::NOT_FOUND));
}

TEST(MsxmlDocument, EditsKeepEveryHandleUsableAndTheTreeATree) {
    windows::com::ComInitializer com;
    XmlDocument document;
    document.loadXml("<root><a>1</a><b>2</b><c>3</c></root>");
    XmlElement root(document.selectNodes("/root").getItem(0));
    const XmlElement a(document.selectNodes("//a").getItem(0));
    const XmlElement b(document.selectNodes("//b").getItem(0));
    root.appendChild(a);  // moves to the end
    EXPECT_EQ(XmlElement(root.getChildren().getItem(2)).getText(), "1");
    // A removed child loses its parent but keeps its content.
    root.removeChild(b);
    EXPECT_FALSE(b.hasParent());
    EXPECT_EQ(b.getText(), "2");

    root.setText("only text");  // the replaced children stay usable
    // setText replaces every child, including the moved a, with a single text node.
    EXPECT_EQ(root.getChildren().getLength(), 1);
    EXPECT_EQ(a.getText(), "1");
    EXPECT_EQ(root.getText(), "only text");

    // An element made by createNode and then appended can be found by selection, and the < in its
    // attribute reads back unchanged.
    XmlElement made(document.createNode(NODE_ELEMENT, "made", ""));
    made.setAttribute("kind", "x < y");
    root.appendChild(made);
    EXPECT_EQ(XmlElement(document.selectNodes("//made").getItem(0)).getAttribute("kind"), "x < y");

    const std::string refused =
        "Error when appending a child node.\n\n" + SystemErrors::map(winerror::INVALID_PARAMETER);
    XmlElement child(document.selectNodes("//made").getItem(0));
    EXPECT_EQ(failureOf([&] { child.appendChild(root); }), refused);   // an ancestor
    EXPECT_EQ(failureOf([&] { child.appendChild(child); }), refused);  // itself
    // The document node already has root as its element, so a second element child is refused.
    EXPECT_EQ(failureOf([&] { root.getParent().appendChild(document.createNode(NODE_ELEMENT, "second", "")); }),
              refused);
}

TEST(MsxmlDocument, SharedParsesShareOneTreeThatTakesNoChanges) {
    windows::com::ComInitializer com;
    XmlDocument first;
    XmlDocument second;
    {
        // Both loads run while a SharedParses object is alive. Afterwards the two documents hold
        // one and the same b, which refuses edits with ACCESS_DENIED and keeps its attribute.
        SharedParses parses;
        first.loadXml("<a><b n=\"1\">one</b></a>");
        second.loadXml("<a><b n=\"1\">one</b></a>");
    }
    XmlElement b(first.selectNodes("//b").getItem(0));
    EXPECT_TRUE(b == second.selectNodes("//b").getItem(0));
    EXPECT_EQ(failureOf([&] { b.setAttribute("n", "2"); }),
              "Error when setting attribute n with value 2.\n\n" + SystemErrors::map(winerror::ACCESS_DENIED));
    EXPECT_EQ(XmlElement(second.selectNodes("//b").getItem(0)).getAttribute("n"), "1");
}

TEST(MsxmlDocument, ThreadsWithTheirOwnApartmentParseAtOnce) {
    // Each thread makes its own ComInitializer and documents, parses twenty times and concatenates
    // the signature texts. Two threads running at once must produce equal strings, and the first
    // text is pinned to a fixed value.
    auto readTexts = [] {
        windows::com::ComInitializer com;
        std::string texts;
        for (int round = 0; round < 20; ++round) {
            XmlDocument document;
            document.loadXml(xml_test::DEFINITIONS);
            const XmlNodeList signatures = document.selectNodes(xml_test::SIGNATURES);
            for (int i = 0; i < signatures.getLength(); ++i) texts += XmlElement(signatures.getItem(i)).getText() + ";";
        }
        return texts;
    };
    std::string other;
    std::thread worker([&] { other = readTexts(); });
    const std::string mine = readTexts();
    worker.join();
    EXPECT_EQ(mine, other);
    EXPECT_EQ(mine.substr(0, 33), "d41d8cd98f00b204e9800998ecf8427e;");
}

}  // namespace
