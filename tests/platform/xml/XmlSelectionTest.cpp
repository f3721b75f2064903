// XPath selections over the document and relative to an element, and tag queries.
#include <gtest/gtest.h>

#include <vector>

#include "platform/failure/LastError.h"
#include "platform/failure/SystemErrors.h"
#include "platform/xml/ComInitializer.h"
#include "platform/xml/XmlDocument.h"
#include "tests/platform/xml/XmlTestSupport.h"

using namespace windows::com::xml;
using xml_test::failureOf;

namespace {

// The "name" attributes of the listed elements, in list order.
std::vector<std::string> namesOf(const XmlNodeList& list) {
    // Reads the name attribute of each item as an element, so every listed node must be an element
    // carrying name, or getAttribute fails.
    std::vector<std::string> names;
    for (int i = 0; i < list.getLength(); ++i) names.push_back(XmlElement(list.getItem(i)).getAttribute("name"));
    return names;
}

class XmlSelection : public ::testing::Test {
protected:
    // The tree: root holds g1, g2 and o. g1 holds a and b, b holds b1, and g2 holds c, which makes
    // eight elements, each with a name.
    void SetUp() override {
        _document.loadXml(R"(<root name="root">
            <group name="g1"><item name="a"/><item name="b"><item name="b1"/></item></group>
            <group name="g2"><item name="c"/></group>
            <other name="o"/>
        </root>)");
    }

    windows::com::ComInitializer _com;
    XmlDocument _document;
};

// Results come in document order whatever the expression writes. So the union lists g1, b1, g2, o,
// and the ancestor-or-self axis gives root, g2, c outermost first.
TEST_F(XmlSelection, ExpressionsSelectInDocumentOrder) {
    struct Case {
        const char* xpath;
        std::vector<std::string> names;
    } const cases[] = {
        {"//item", {"a", "b", "b1", "c"}},
        {"/root/group/item", {"a", "b", "c"}},
        {"//other | //group | //item[@name='b1']", {"g1", "b1", "g2", "o"}},
        {"//item[@name='c']/ancestor-or-self::*", {"root", "g2", "c"}},
        {"//group[2]/item", {"c"}},
        {"root/group", {"g1", "g2"}},  // relative to the document node
        {"//missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xpath);
        EXPECT_EQ(namesOf(_document.selectNodes(c.xpath)), c.names);
    }
}

TEST_F(XmlSelection, RelativeExpressionsStartAtTheElement) {
    // From g1, relative paths start at g1 itself, .. reaches root, and following-sibling lists g2
    // and o. A leading // still searches the whole document, reaching c outside g1.
    const XmlElement g1(_document.selectNodes("//group[@name='g1']").getItem(0));
    struct Case {
        const char* xpath;
        std::vector<std::string> names;
    } const cases[] = {
        {"item", {"a", "b"}},
        {".//item", {"a", "b", "b1"}},
        {"..", {"root"}},
        {"following-sibling::*", {"g2", "o"}},
        {"//item", {"a", "b", "b1", "c"}},  // absolute paths still start at the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xpath);
        EXPECT_EQ(namesOf(g1.selectNodes(c.xpath)), c.names);
    }
}

TEST_F(XmlSelection, AnEmptySelectionHasNoFirstItem) {
    const XmlNodeList none = _document.selectNodes("//group[@name='g9']");
    EXPECT_EQ(none.getLength(), 0);
    // An empty list refuses index 0 and a two-item list refuses -1 and 2, each as an invalid
    // parameter, so callers check getLength before getItem.
    EXPECT_EQ(failureOf([&] { none.getItem(0); }), "Error when getting the node from the nodelist.\n\n" +
                                                       SystemErrors::map(platform::winerror::INVALID_PARAMETER));
    const XmlNodeList two = _document.selectNodes("//group");
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(failureOf([&] { two.getItem(index); }), "Error when getting the node from the nodelist.\n\n" +
                                                              SystemErrors::map(platform::winerror::INVALID_PARAMETER));
    }
}

TEST_F(XmlSelection, ExpressionsThatSelectNoNodesFail) {
    const XmlElement root(_document.selectNodes("/root").getItem(0));
    // Not XPath, no node set, namespace nodes (which libxml2 hands out as copies) and no text at all.
    for (const char* xpath : {"//item[", "count(//item)", "//*/namespace::*", "", "\xC3("}) {
        SCOPED_TRACE(xpath);
        // Only the message head is compared for these five, from the document and from an element
        // alike. The full text is pinned down only for count(//item) below, ending with the
        // invalid-parameter mapping.
        const std::string expected = "Error when selecting nodes with the expression " + std::string(xpath) + ".\n\n";
        EXPECT_EQ(failureOf([&] { _document.selectNodes(xpath); }).substr(0, expected.size()), expected);
        EXPECT_EQ(failureOf([&] { root.selectNodes(xpath); }).substr(0, expected.size()), expected);
    }
    EXPECT_EQ(failureOf([&] { _document.selectNodes("count(//item)"); }),
              "Error when selecting nodes with the expression count(//item).\n\n" +
                  SystemErrors::map(platform::winerror::INVALID_PARAMETER));
}

TEST_F(XmlSelection, TagQueriesListDescendantElements) {
    EXPECT_EQ(namesOf(_document.getElementsByTagName("item")), (std::vector<std::string>{"a", "b", "b1", "c"}));
    // Eight counts every element including root. A tag query on b lists only b's descendants, so b
    // itself is not included and no group lies beneath it.
    EXPECT_EQ(_document.getElementsByTagName("*").getLength(), 8);
    const XmlElement b(_document.selectNodes("//item[@name='b']").getItem(0));
    EXPECT_EQ(namesOf(b.getElementsByTagName("item")), (std::vector<std::string>{"b1"}));  // not b itself
    EXPECT_EQ(b.getElementsByTagName("group").getLength(), 0);
}

TEST(XmlSelectionNamespaces, QualifiedNamesAreMatchedAsWritten) {
    if (std::string(TAMBLIX_PLATFORM_NAME) == "win32") {
        GTEST_SKIP() << "Wine's msxml3, the Windows build's test peer, matches tag queries by local name";
    }
    windows::com::ComInitializer com;
    XmlDocument document;
    // Both the d prefix and a default namespace are declared, so <item/> lies in urn:default while
    // d:item lies in urn:d.
    document.loadXml(R"(<d:root xmlns:d="urn:d" xmlns="urn:default"><d:item d:name="x" name="y"/><item/></d:root>)");
    // Tag queries match the qualified name as written, so "item" finds only the unprefixed element
    // and "d:item" only the prefixed one.
    EXPECT_EQ(document.getElementsByTagName("d:item").getLength(), 1);
    EXPECT_EQ(document.getElementsByTagName("item").getLength(), 1);
    const XmlElement item(document.getElementsByTagName("d:item").getItem(0));
    EXPECT_EQ(item.getTagName(), "d:item");
    // Attribute lookups also use the written names, so d:name and name are distinct attributes of
    // one element.
    EXPECT_EQ(item.getAttribute("d:name"), "x");
    EXPECT_EQ(item.getAttribute("name"), "y");
    const XmlElement root(document.getElementsByTagName("d:root").getItem(0));
    // Namespace declarations read back like ordinary attributes.
    EXPECT_EQ(root.getAttribute("xmlns:d"), "urn:d");
    EXPECT_EQ(root.getAttribute("xmlns"), "urn:default");
    // XPath 1.0 names without prefix mean no namespace, so the default namespace hides <item/>.
    EXPECT_EQ(document.selectNodes("//item").getLength(), 0);
    // local-name() ignores the namespace and finds both item elements.
    EXPECT_EQ(document.selectNodes("//*[local-name()='item']").getLength(), 2);
}

}  // namespace
