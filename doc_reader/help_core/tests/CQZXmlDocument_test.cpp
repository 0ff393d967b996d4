#include "doc_reader/help_core/CQZXmlDocument.h"

#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "platform/testing/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Element = CQZXmlDocument::Element;

// The tree as text: names in document order, children in parentheses, "~" for an element
// closed without end tag, "!" for one holding an error.
std::string shape(const CQZXmlDocument& doc, int parent = 0) {
    std::string out;
    for (int child = doc.GetElement(parent)->firstChild; child != 0; child = doc.GetElement(child)->nextSibling) {
        const Element& e = *doc.GetElement(child);
        if (!out.empty()) out += ' ';
        out += doc.GetElementName(child);
        if (e.levelFlags & CQZXmlDocument::kNoEndTag) out += '~';
        if (e.levelFlags & CQZXmlDocument::kHoldsError) out += '!';
        if (e.firstChild != 0) out += "(" + shape(doc, child) + ")";
    }
    return out;
}

// Every record is reached once, in index order, through links that agree with each other: parent
// links, and the first child's previous sibling naming the last child.
::testing::AssertionResult linksConsistent(const CQZXmlDocument& doc) {
    int expected = 1;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int parent = stack.back();
        stack.pop_back();
        const Element& p = *doc.GetElement(parent);
        int last = 0;
        std::vector<int> children;
        for (int child = p.firstChild; child != 0; child = doc.GetElement(child)->nextSibling) {
            if (doc.GetElement(child)->parent != parent) return ::testing::AssertionFailure() << "parent of " << child;
            if (last != 0 && doc.GetElement(child)->prevSibling != last) return ::testing::AssertionFailure() << "prev of " << child;
            children.push_back(child);
            last = child;
        }
        if (p.firstChild != 0 && doc.GetElement(p.firstChild)->prevSibling != last)
            return ::testing::AssertionFailure() << "last child of " << parent;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        if (parent != 0 && parent != expected++) return ::testing::AssertionFailure() << "order at " << parent;
    }
    if (expected != doc.GetElementCount()) return ::testing::AssertionFailure() << "unreached records";
    return ::testing::AssertionSuccess();
}

class ScanProbe : public CQZXmlDocument {
public:
    using CQZXmlDocument::Node;
    using CQZXmlDocument::ScanNode;
};

// One element as the oracle compares it: name, the position of its parent in document order
// (-1 at the top), and its attributes with their values.
struct FlatElement {
    std::string name;
    int parent;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool operator==(const FlatElement&) const = default;
};

void PrintTo(const FlatElement& e, std::ostream* os) {
    *os << e.name << " under " << e.parent;
    for (const auto& [name, value] : e.attributes) *os << " " << name << "=" << value;
}

void flatten(const pugi::xml_node& node, int parent, std::vector<FlatElement>& out) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        FlatElement e{child.name(), parent, {}};
        for (const pugi::xml_attribute& a : child.attributes()) e.attributes.emplace_back(a.name(), a.value());
        out.push_back(std::move(e));
        flatten(child, static_cast<int>(out.size()) - 1, out);
    }
}

// The same through the parser, asking for the attribute names the oracle found.
std::vector<FlatElement> flatten(CQZXmlDocument& doc, const std::vector<FlatElement>& oracle) {
    std::vector<FlatElement> out;
    std::vector<int> positionOf(static_cast<std::size_t>(doc.GetElementCount()), -1);
    doc.ResetPosition();
    while (doc.FindPath("//*")) {
        const int index = doc.GetCurrentPosition();
        positionOf[static_cast<std::size_t>(index)] = static_cast<int>(out.size());
        FlatElement e{std::string(doc.GetElementName(index)), positionOf[static_cast<std::size_t>(doc.GetElement(index)->parent)], {}};
        if (out.size() < oracle.size()) {
            for (const auto& [name, value] : oracle[out.size()].attributes) e.attributes.emplace_back(name, doc.GetAttribute(name));
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(CQZXmlDocument, ParseErrorsAndRepairs) {
    struct Case {
        const char* name;
        std::string_view text;
        const char* error;
        bool wellFormed;
        const char* tree;
    };
    const Case cases[] = {
        {"unclosed child before the parent's end tag", "<a><b></a>",
         "End tag 'a' at offset 7 does not match start tag 'b' at offset 3", false, "a(b~)"},
        {"end tag without start tag, nothing more at the end", "<a></b>", "No start tag for end tag 'b' at offset 3",
         false, "a~"},
        {"lone start tag", "<a>", "Element 'a' at offset 0 not ended", false, "a~"},
        {"two empty elements", "<a/><b/>", "Root element has sibling", false, "a b"},
        {"empty text", "", "Empty document", false, ""},
        {"blanks and letters only", " abc \r\n de\t", "No root element", false, ""},
        {"digit after < at offset 0", "<1>", "No root element", false, ""},
        {"unclosed comment at offset 0", "<!-- <a/>", "No root element", false, ""},
        {"slash after an unquoted value", "<r><a x=1/></r>",
         "End tag 'r' at offset 12 does not match start tag 'a' at offset 3", false, "r(a~)"},
        {"any byte above 0x60 starts a name", "<~/>", "", true, "~"},
        {"unknown ! tag", "<r><!X></r>", "Incorrect ! tag at offset 3", false, "r!"},
        {"unterminated CDATA", "<r><![CDATA[x", "CDATA Section at offset 3 unterminated", false, "r~"},
        {"> inside quoted values", "<r a=\"x>y\" b='>'><c/></r>", "", true, "r(c)"},
        {"doctype with an internal subset", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>", "", true, "r"},
        {"terminators count only whole", "<r><!-- a > b -- --><?p x > y ?><![CDATA[ <c> ]] ]]></r>", "", true, "r"},
        {"only elements get records", "<?xml version=\"1.0\"?>\n<!-- c -->\n<r>t &amp; <b>u</b>\t</r>\n", "", true,
         "r(b)"},
        {"declaration", "<r><!ENTITY e 'v'></r>", "", true, "r"},
        {"grandchild lifted too", "<a><b><c></a>", "End tag 'a' at offset 10 does not match start tag 'c' at offset 6",
         false, "a(b~ c~)"},
        {"children become following siblings", "<a><b><c/><d/></a>",
         "End tag 'a' at offset 15 does not match start tag 'b' at offset 3", false, "a(b~ c d)"},
        {"error mark moves to the parent", "<a><b><!X></a>", "Incorrect ! tag at offset 6", false, "a!(b~)"},
        {"end tag names are case-sensitive", "<a></A>", "No start tag for end tag 'A' at offset 3", false, "a~"},
        {"sibling text replaces an earlier error", "<a></b><c/>", "Root element has sibling", false, "a~ c"},
        {"digit inside the root", "<r><1></r>", "Incorrect tag name character at offset 3", false, "r!"},
        {"lone <", "<r><", "tag at offset 3 unterminated", false, "r~"},
        {"unterminated start tag", "<r><a x='>", "Element tag at offset 3 unterminated", false, "r~"},
        {"unterminated end tag", "<r></r", "Element end tag at offset 3 unterminated", false, "r~"},
        {"unterminated processing instruction", "<r><?p >", "Processing instruction at offset 3 unterminated", false,
         "r~"},
        {"unterminated doctype", "<r><!DOCTYPE x", "Doctype at offset 3 unterminated", false, "r~"},
        {"incorrect comment", "<r><!-x></r>", "Incorrect comment tag at offset 3", false, "r!"},
        {"incorrect CDATA", "<r><![x></r>", "Incorrect tag at offset 3", false, "r!"},
        {"a zero byte ends the text", std::string_view("<r/>\0<x>", 8), "", true, "r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQZXmlDocument doc;
        EXPECT_EQ(doc.SetDocument(c.text), c.wellFormed);
        EXPECT_EQ(doc.GetErrorText(), c.error);
        EXPECT_EQ(shape(doc), c.tree);
        EXPECT_TRUE(linksConsistent(doc));
    }
}

TEST(CQZXmlDocument, ScanReportsNodesAndTheirEnds) {
    struct Case {
        const char* text;
        int kind;
        int end;
        const char* error;
        const char* tagName;
        bool emptyElement;
    };
    const Case cases[] = {
        {"<1>", CQZXmlDocument::kNodeError, 3, "Incorrect tag name character at offset 0", "", false},
        {"<1<a/>", CQZXmlDocument::kNodeError, 2, "Incorrect tag name character at offset 0", "", false},
        {"<1", CQZXmlDocument::kNodeError, 2, "tag at offset 0 unterminated", "", false},
        {"<!-- x", CQZXmlDocument::kNodeError, 6, "Comment at offset 0 unterminated", "", false},
        {"<!-", CQZXmlDocument::kNodeError, 3, "tag at offset 0 unterminated", "", false},
        {"<!-->-->", CQZXmlDocument::kNodeComment, 8, "", "", false},
        {"<a/>", CQZXmlDocument::kNodeStartTag, 4, "", "a", true},
        {"<a x='1'/>", CQZXmlDocument::kNodeStartTag, 10, "", "a", true},
        {"<a x=1 />", CQZXmlDocument::kNodeStartTag, 9, "", "a", true},
        {"<a x=1/>", CQZXmlDocument::kNodeStartTag, 8, "", "a", false},
        {"<a x='>\"'>", CQZXmlDocument::kNodeStartTag, 10, "", "a", false},
        {"</ab >", CQZXmlDocument::kNodeEndTag, 6, "", "ab", false},
        {" \t\r\n<a/>", CQZXmlDocument::kNodeWhiteSpace, 4, "", "", false},
        {" x <a/>", CQZXmlDocument::kNodeText, 3, "", "", false},
        {"<?p ?>", CQZXmlDocument::kNodeProcessingInstruction, 6, "", "", false},
        {"<![CDATA[]]>", CQZXmlDocument::kNodeCData, 12, "", "", false},
        {"<!DOCTYPE r [<!ATTLIST r v CDATA '>'>]>", CQZXmlDocument::kNodeDeclaration, 39, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScanProbe doc;
        doc.SetDocument(c.text);
        const ScanProbe::Node node = doc.ScanNode(0);
        EXPECT_EQ(node.kind, c.kind);
        EXPECT_EQ(node.end, c.end);
        EXPECT_EQ(node.error, c.error);
        EXPECT_EQ(std::string(c.text).substr(node.nameStart, node.nameLength), c.tagName);
        EXPECT_EQ(node.emptyElement, c.emptyElement);
    }
}

TEST(CQZXmlDocument, StorageStartsFromTheTextLengthAndGrowsByPages) {
    CQZXmlDocument doc;
    EXPECT_EQ(doc.GetErrorText(), "Empty document");
    EXPECT_EQ(doc.GetCapacity(), 8);
    EXPECT_FALSE(doc.FindPath("//*"));

    // One record per 64 characters plus 8; one call adds at most one page.
    EXPECT_TRUE(doc.SetDocument(std::string(6400, ' ') + "<r/>"));
    EXPECT_EQ(doc.GetCapacity(), 6404 / 64 + 8);
    CQZXmlDocument large;
    EXPECT_TRUE(large.SetDocument("<r/>" + std::string(10 << 20, ' ')));
    EXPECT_EQ(large.GetCapacity(), 2 * CQZXmlDocument::kPageSize);
}

TEST(CQZXmlDocument, TwoHundredThousandElementsSpanFourPages) {
    constexpr int kElements = 200'000;
    std::string text = "<r>";
    for (int i = 1; i < kElements; ++i) text += "<e/>";
    text += "</r>";
    CQZXmlDocument doc;
    ASSERT_TRUE(doc.SetDocument(text));
    EXPECT_EQ((doc.GetCapacity() - 1) >> 16, 3);

    // Records keep their contents across every page change; the fourth page starts at 0x30000.
    const auto startOf = [](int index) { return 3 + 4 * (index - 2); };
    int expected = 2;
    while (doc.FindPath("//e")) {
        ASSERT_EQ(doc.GetCurrentPosition(), expected);
        ASSERT_EQ(doc.GetElement(expected)->start, startOf(expected));
        ++expected;
    }
    EXPECT_EQ(expected, kElements + 1);
    ASSERT_NE(doc.GetElement(0x30000), nullptr);
    EXPECT_EQ(doc.GetElement(0x30000)->start, startOf(0x30000));
    EXPECT_EQ(doc.GetElement(0x30000)->parent, 1);
    EXPECT_EQ(doc.GetElement(0x30000)->prevSibling, 0x2FFFF);
}

TEST(CQZXmlDocument, NestingBeyondTheLimitStopsTheParse) {
    constexpr int kLimit = CQZXmlDocument::kMaxNesting;
    struct Case {
        const char* name;
        int depth;
        bool wellFormed;
        std::string error;
    };
    const std::string tooDeep = "Element 'a' at offset " + std::to_string(3 * kLimit) + " nested too deeply";
    const Case cases[] = {
        {"at the limit", kLimit, true, ""},
        {"one beyond", kLimit + 1, false, tooDeep},
        {"far beyond", 100'000, false, tooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int i = 0; i < c.depth; ++i) text += "<a>";
        for (int i = 0; i < c.depth; ++i) text += "</a>";
        CQZXmlDocument doc;
        EXPECT_EQ(doc.SetDocument(text), c.wellFormed);
        EXPECT_EQ(doc.GetErrorText(), c.error);
        // The deepest record made sits at the last level the limit allows.
        const Element* deepest = doc.GetElement(kLimit);
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(doc.GetElement(kLimit + 1), nullptr);
        EXPECT_EQ(deepest->levelFlags & CQZXmlDocument::kLevelMask, static_cast<std::uint32_t>(kLimit - 1));
        EXPECT_EQ((deepest->levelFlags & CQZXmlDocument::kNoEndTag) != 0, !c.wellFormed);
        EXPECT_TRUE(linksConsistent(doc));
    }
}

TEST(CQZXmlDocument, Navigation) {
    enum Op { Find, Enter, Leave };
    struct Step {
        Op op;
        std::string_view path;
        const char* id;  // nullptr: the step fails; else the current element's id afterwards
    };
    struct Case {
        const char* name;
        const char* xml;
        std::vector<Step> steps;
    };
    const char* tree = "<a id='1'><b id='2'/><c id='3'><b id='4'/></c><b id='5'/></a>";
    const Case cases[] = {
        {"the root once by its name", tree, {{Find, "a", "1"}, {Find, "a", nullptr}}},
        {"relative steps find b, then the next b",
         tree,
         {{Find, "a", "1"}, {Enter, "", ""}, {Find, "b", "2"}, {Find, "b", "5"}, {Find, "b", nullptr}}},
        {"b[2] is the second b", tree, {{Find, "a", "1"}, {Enter, "", ""}, {Find, "b[2]", "5"}}},
        {"b[3] finds nothing", tree, {{Find, "a", "1"}, {Enter, "", ""}, {Find, "b[3]", nullptr}}},
        {"// visits in document order",
         tree,
         {{Find, "//b", "2"}, {Find, "//b", "4"}, {Find, "//b", "5"}, {Find, "//b", nullptr}}},
        {"// with a further / finds nothing", tree, {{Find, "//c/b", nullptr}, {Find, "//c", "3"}}},
        {"absolute paths start at the root", tree, {{Find, "//c", "3"}, {Find, "/a/c/b", "4"}, {Find, "/", "1"}}},
        {"* passes every element", tree, {{Find, "/a/*", "2"}, {Find, "*[2]", "5"}, {Find, "*", nullptr}}},
        {"[child] tests the children", tree, {{Find, "//*[c]", "1"}, {Find, "/a/*[b]", "3"}}},
        {"[@x] tests only that the attribute exists",
         "<r><Topic id='1'/><Topic id='2' File='y'/></r>",
         {{Find, "//Topic[@File='x']", "2"}, {Find, "//Topic[@Missing]", nullptr}}},
        {"enter and leave",
         tree,
         {{Find, "/a/c", "3"},
          {Enter, "", ""},
          {Find, "b", "4"},
          {Leave, "", "3"},
          {Find, "b", "5"},
          {Leave, "", "1"},
          {Leave, "", nullptr}}},
        {"names are case-sensitive", tree, {{Find, "A", nullptr}, {Find, "//B", nullptr}}},
        {"enter needs a current element", tree, {{Enter, "", nullptr}, {Leave, "", nullptr}}},
        {"nothing to find in an empty document", "", {{Find, "//*", nullptr}, {Find, "/", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQZXmlDocument doc;
        doc.SetDocument(c.xml);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(step.path));
            const int before = doc.GetCurrentPosition();
            const bool done = step.op == Find ? doc.FindPath(step.path)
                              : step.op == Enter ? doc.EnterElement()
                                                 : doc.LeaveElement();
            EXPECT_EQ(done, step.id != nullptr);
            if (step.id) {
                EXPECT_EQ(doc.GetAttribute("id"), step.id);
            } else {
                EXPECT_EQ(doc.GetCurrentPosition(), before);
            }
        }
    }
}

TEST(CQZXmlDocument, Attributes) {
    struct Case {
        const char* xml;
        const char* path;
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {"<a x='1' y=\"2\"/>", "/a", "x", "1"},
        {"<a x='1' y=\"2\"/>", "/a", "y", "2"},
        {"<a x = \"1\" />", "/a", "x", "1"},
        {"<a x=abc y='2'/>", "/a", "x", "abc"},
        {"<r><a x=1/></r>", "//a", "x", "1/"},
        {"<a x=\"\"/>", "/a", "x", ""},
        {"<a x=\"1>2\" y='3'/>", "/a", "x", "1>2"},
        {"<a x=\"1>2\" y='3'/>", "/a", "y", "3"},
        {"<a x='1' x='2'/>", "/a", "x", "1"},
        {"<a flag x='1'/>", "/a", "flag", "flag"},
        {"<a x='1' flag/>", "/a", "flag", "flag"},
        {"<a flag 'v'/>", "/a", "flag", "flag"},
        {"<a flag></a>", "/a", "flag", "flag"},
        {"<a x='1'/>", "/a", "missing", ""},
        {"<x y='1'/>", "/x", "x", ""},
        {"<a Name='1'/>", "/a", "name", ""},
        {"<a x='&amp;lt;'/>", "/a", "x", "&lt;"},
        {"<a x='&#65;&#x41;'/>", "/a", "x", "AA"},
        {"<a x='&#0; &'/>", "/a", "x", "&#0; &"},
        {"<a x='&#8364;&#252;'/>", "/a", "x", "\x80\xFC"},
        {"<a x='&#x4E2D;'/>", "/a", "x", "&#x4E2D;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xml) + " " + c.attribute);
        CQZXmlDocument doc;
        doc.SetDocument(c.xml);
        ASSERT_TRUE(doc.FindPath(c.path));
        EXPECT_EQ(doc.GetAttribute(c.attribute), c.value);
    }

    // Without a current element nothing is read, even for a valid index.
    CQZXmlDocument doc;
    doc.SetDocument("<a x='1'/>");
    EXPECT_EQ(doc.GetElementAttribute(1, "x"), "");
    ASSERT_TRUE(doc.FindPath("a"));
    EXPECT_EQ(doc.GetElementAttribute(1, "x"), "1");
    EXPECT_EQ(doc.GetElementAttribute(0, "x"), "");
}

TEST(CQZXmlDocument, UnescapeTextReplacesEachReferenceOnce) {
    struct Case {
        std::string_view text;
        const char* expected;
    };
    const Case cases[] = {
        {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
        {"&amp;amp;", "&amp;"},
        {"&lt", "&lt"},
        {std::string_view("&lt;", 3), "&lt"},
        {"&#xfc;&#XFC;", "\xFC&#XFC;"},
        {"&#x;&#;&#65", "&#x;&#;&#65"},
        {"&#0000065;", "A"},
        {"&#00000065;", "&#00000065;"},
        {"&#1234567;", "&#1234567;"},
        {"&#65x;", "A"},
        {"\xE4&#129;", "\xE4\x81"},
    };
    for (const Case& c : cases) EXPECT_EQ(CQZXmlDocument::UnescapeText(c.text), c.expected) << c.text;
}

TEST(CQZXmlDocument, SaveTextFileWritesTheBytesAsTheyStand) {
    HelpDbFolder folder;
    const fs::path page = folder.root() / "page.htm";
    const std::string bytes("<p>\xFC\r\n\0\n</p>", 12);
    EXPECT_TRUE(CQZXmlDocument::SaveTextFile(page.string(), bytes));
    EXPECT_EQ(readFile(page), bytes);
    EXPECT_TRUE(CQZXmlDocument::SaveTextFile(page.string(), ""));
    EXPECT_TRUE(fs::exists(page));
    EXPECT_EQ(fs::file_size(page), 0u);
    EXPECT_FALSE(CQZXmlDocument::SaveTextFile((folder.root() / "missing" / "page.htm").string(), "x"));
}

// A cache write that the disk cuts short keeps the page cached before, and leaves nothing beside it.
TEST(CQZXmlDocument, SaveTextFileCutShortKeepsTheOldPage) {
    HelpDbFolder folder;
    const fs::path page = folder.root() / "page.htm";
    const std::string old = "<p>Lohnzettel</p>\r\n";
    ASSERT_TRUE(CQZXmlDocument::SaveTextFile(page.string(), old));
    const auto entries = [&] { return std::distance(fs::directory_iterator(folder.root()), {}); };
    const auto before = entries();
    {
        const FileSizeLimit limit(8);
        EXPECT_FALSE(CQZXmlDocument::SaveTextFile(page.string(), std::string(4096, 'x')));
    }
    EXPECT_EQ(readFile(page), old);
    EXPECT_EQ(entries(), before);
}

TEST(CQZXmlDocument, AgreesWithPugixmlOnWellFormedDocuments) {
    HelpDbFolder folder;
    ASSERT_NO_FATAL_FAILURE(folder.install(HelpDbFolder::sampleDatabase()));
    CQZHelpDb db;
    ASSERT_TRUE(db.Open(false));
    std::string contents, index;
    ASSERT_TRUE(db.ReadContentsXml(contents));
    ASSERT_TRUE(db.ReadIndexXml(index));
    // Without tabs, line breaks or numeric references in values: pugixml rewrites those.
    const std::string rich =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<!DOCTYPE help [<!ELEMENT help ANY><!ATTLIST help v CDATA '>'>]>\n"
        "<!-- <not-an-element/> -->\n"
        "<help v='single \"quoted\"' w=\"double 'quoted'\">\n"
        "  <?pi <no/> ?>\n"
        "  <page title=\"a &lt; b &amp;&amp; c &gt; d\" empty=\"\">text<![CDATA[<no/>]]>\n"
        "    <para x = \"spaced\" y=\"&quot;&apos;\"/>\n"
        "  </page>\n"
        "  <ns:item xmlns:ns=\"urn:x\" ns:attr=\"\xFC\xDF\"><_a/><Z.b-c/></ns:item>\n"
        "</help>\n";

    for (const std::string* text : std::initializer_list<const std::string*>{&contents, &index, &rich}) {
        pugi::xml_document oracleDoc;
        ASSERT_TRUE(oracleDoc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8));
        std::vector<FlatElement> oracle;
        flatten(oracleDoc, -1, oracle);
        ASSERT_FALSE(oracle.empty());

        CQZXmlDocument doc;
        EXPECT_TRUE(doc.SetDocument(*text)) << doc.GetErrorText();
        EXPECT_EQ(doc.GetErrorText(), "");
        EXPECT_EQ(flatten(doc, oracle), oracle) << text->substr(0, 80);
    }
}
