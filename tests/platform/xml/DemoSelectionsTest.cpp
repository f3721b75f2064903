// The demo definitions read through the XML layer give what the readers of
// definitions select: every platform's parser must give the same, so the suite
// compares with one listing made once from the prefix platform's parser.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/xml/ComInitializer.h"
#include "platform/xml/XmlDocument.h"

using namespace windows::com::xml;

namespace {

const std::string DEMO = TAMBLIX_XML_DEMO_DIR;
const std::string LISTING = TAMBLIX_XML_FIXTURES "/demo-selections.txt";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The expressions the definitions store, the plugins and the updater select with,
// and every element.
const char* const EXPRESSIONS[] = {
    "//tamblix-definition/derivate-product-info",
    "//tamblix-definition/derivate-product-info/name",
    "//tamblix-definition/derivate-product-info/update-counter",
    "//tamblix-definition/derivate-product-info/*",
    "//tamblix-definition/modifications/file-signature-plugin/signature-group/signature",
    "//tamblix-definition/modifications/file-signature-plugin/vossek-cutoff",
    "//tamblix-definition/modifications/hosts-block-plugin/host",
    "//tamblix-definition/modifications/restricted-domains-plugin/domain",
    "//tamblix-definition/modifications/restricted-ranges-plugin/range",
    "//tamblix-definition/modifications/scan-registry-for-errors-plugin",
    "//*",
};

// Each selected element: its tag, its text and the attributes it has among every
// name written in the document, then its parent's tag. Readers take the text of
// elements without element children only; of the others the parsers join the
// texts of the children differently (MSXML puts a blank between them), so their
// text is not listed.
std::string listingOf(const std::string& text) {
    std::set<std::string> names;
    const auto isNameCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_.:-", c);
    };
    for (std::size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 1)) {
        std::size_t start = at;
        while (start > 0 && isNameCharacter(text[start - 1])) --start;
        if (start < at && start > 0 && std::isspace(static_cast<unsigned char>(text[start - 1])))
            names.insert(text.substr(start, at - start));
    }
    XmlDocument document;
    document.loadXml(text);
    std::string listing;
    for (const char* xpath : EXPRESSIONS) {
        const XmlNodeList nodes = document.selectNodes(xpath);
        listing += "== " + std::string(xpath) + " (" + std::to_string(nodes.getLength()) + ")\n";
        for (int i = 0; i < nodes.getLength(); ++i) {
            const XmlElement element(nodes.getItem(i));
            const bool leaf = element.selectNodes("*").getLength() == 0;
            listing += element.getTagName() + " [" + (leaf ? element.getText() : "...") + "]";
            for (const std::string& name : names)
                if (element.hasAttribute(name)) listing += " " + name + "=[" + element.getAttribute(name) + "]";
            const XmlNode parent = element.getParent();
            listing += " < " + (parent.getNodeType() == NODE_DOCUMENT ? "#document" : XmlElement(parent).getTagName());
            listing += "\n";
        }
    }
    return listing;
}

TEST(XmlDemoSelections, EveryParserSelectsAndReadsTheDemoDefinitionsAlike) {
    windows::com::ComInitializer com;
    const std::string listing =
        listingOf(readAll(DEMO + "/definitions.xml")) + listingOf(readAll(DEMO + "/permanent-definitions.xml"));
    // Made again with TAMBLIX_XML_WRITE_LISTING=1 on the prefix platform when the demo changes.
    if (std::getenv("TAMBLIX_XML_WRITE_LISTING") != nullptr) std::ofstream(LISTING, std::ios::binary) << listing;
    const std::string expected = readAll(LISTING);
    ASSERT_FALSE(expected.empty()) << LISTING;
    EXPECT_EQ(listing, expected);
}

}  // namespace
