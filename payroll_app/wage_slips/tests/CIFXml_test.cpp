/*
 * Pins down how CIFXml parses, navigates, writes, loads and saves a document. The small helpers
 * turn each outcome, be it a text, a miss or an error message, into one string, so the edge cases
 * fit into a table of probes and expected strings. Navigation works on a current position: a
 * search for a child moves it forward, and new elements are added relative to it. The file tests
 * work in temporary folders and cover line ends, replacing a file and the size limit.
 */
#include "payroll_app/wage_slips/CIFXml.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/testing/TempFolder.h"

namespace {

// The error text of a parse ("ok" when it succeeded).
std::string ParseResult(const std::string& text) {
    CIFXml xml;
    // An empty document fails with an empty error text, so its result is "failed: " with nothing
    // after it.
    return xml.SetDocument(text) ? "ok" : "failed: " + xml.GetError();
}

// The text of the root's first child named `child`.
std::string ChildText(const std::string& text, const char* child) {
    // Each way to fail has a text of its own, so an empty result means that the child was found
    // but has no text.
    CIFXml xml;
    if (!xml.SetDocument(text)) return "parse failed: " + xml.GetError();
    if (!xml.FindChildElement(child)) return "not found";
    return xml.GetChildText();
}

// A written document: DGM, one ITEM and in it KENNUNG "I" and ID "5"; `probe` looks at it.
std::string Written(const std::function<std::string(CIFXml&)>& probe) {
    // EnterElement makes ITEM the parent of what follows; without it KENNUNG and ID would become
    // its siblings. The probe gets the document with ID as the current child and may go on
    // changing it.
    CIFXml xml;
    xml.AddElement("DGM");
    xml.AddChildElement("ITEM");
    xml.EnterElement();
    xml.AddChildElement("KENNUNG", "I");
    xml.AddChildElement("ID", "5");
    return probe(xml);
}

// `depth` nested start tags, with their end tags when `closed`.
std::string Nested(int depth, bool closed) {
    // The unclosed form lets a test show that the depth limit stops the parse before the missing
    // end tags matter.
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; closed && i < depth; ++i) s += "</a>";
    return s;
}

// The second search goes on from the child found first and does not start over. VERSION is
// therefore found behind KENNUNG but not in front of it.
std::string VersionAfterKennung(const std::string& children) {
    CIFXml xml;
    if (!xml.SetDocument("<ITEM>" + children + "</ITEM>")) return "parse failed";
    if (!xml.FindChildElement("KENNUNG")) return "no KENNUNG";
    return xml.FindChildElement("VERSION") ? xml.GetChildText() : "not found";
}

TEST(CIFXml, EdgeCases) {
    struct Case {
        const char* name;
        std::function<std::string()> probe;
        std::string expected;
    };
    // Entities are decoded by name and only with their semicolon, so &amp without one stays as it
    // is, like &#65; and &foo;. CDATA is not decoded at all. Parsing ends with the root element,
    // which is why broken markup behind it does no harm, while a bad or unfinished tag before that
    // point fails with its own message. Exactly kMaxNesting levels pass and one more is refused.
    const Case cases[] = {
        {"DGM, then ITEM",
         [] {
             // An element without content is written in the short form, as ITEM is here. Adding a
             // child turns the short DGM into a start and an end tag on lines of their own.
             CIFXml xml;
             xml.AddElement("DGM");
             xml.AddChildElement("ITEM");
             return xml.GetDoc();
         },
         "<DGM>\r\n<ITEM/>\r\n</DGM>\r\n"},
        {"ITEM entered, KENNUNG I and ID 5", [] { return Written([](CIFXml& x) { return x.GetDoc(); }); },
         "<DGM>\r\n<ITEM>\r\n<KENNUNG>I</KENNUNG>\r\n<ID>5</ID>\r\n</ITEM>\r\n</DGM>\r\n"},
        {"written positions are navigable without a new parse",
         [] {
             // After writing, ID is the current child and KENNUNG lies before it, so the position
             // has to be reset before the forward search can find it.
             return Written([](CIFXml& x) {
                 x.ResetChildPos();
                 x.FindChildElement("KENNUNG");
                 std::string seen = x.GetChildText();
                 x.FindChildElement("ID");
                 seen += "," + x.GetChildText();
                 x.LeaveElement();
                 x.AddChildElement("ITEM", "2");  // after the entered ITEM, before </DGM>
                 // The last 24 characters are the new ITEM with its line break, 16, and the end
                 // tag of DGM with its own, 8. This shows that the insertion went inside the root.
                 return seen + "|" + x.GetDoc().substr(x.GetDoc().size() - 24);
             });
         },
         "I,5|<ITEM>2</ITEM>\r\n</DGM>\r\n"},
        {"a second root is refused",
         [] {
             // The refused call must return false and also leave the document unchanged.
             CIFXml xml;
             xml.AddElement("DGM");
             return std::string(xml.AddElement("X") ? "added" : "refused") + "|" + xml.GetDoc();
         },
         "refused|<DGM/>\r\n"},
        {"less-than and ampersand escaped, apostrophe kept",
         [] {
             // The lone greater-than sign is escaped as well, while the apostrophe is written as
             // it stands.
             CIFXml xml;
             xml.AddElement("R");
             xml.AddChildElement("T", "a<b & O'Brien >");
             return xml.GetDoc();
         },
         "<R>\r\n<T>a&lt;b &amp; O'Brien &gt;</T>\r\n</R>\r\n"},
        {"the escaped text reads back equal",
         [] {
             // Reads the written text back through a second object, so escaping and decoding have
             // to be exact opposites, double quotes included.
             CIFXml xml;
             xml.AddElement("R");
             xml.AddChildElement("T", "a<b & O'Brien \"q\"");
             return ChildText(xml.GetDoc(), "T");
         },
         "a<b & O'Brien \"q\""},
        {"declaration and comment before the root",
         [] { return ChildText("<?xml version=\"1.0\"?>\r\n<!-- <not> a root -->\r\n<DGM><A>x</A></DGM>", "A"); },
         "x"},
        {"A holding only B's start tag", [] { return ParseResult("<A><B></A>"); },
         "failed: End tag does not correspond to B"},
        {"start tag with an attribute", [] { return ChildText("<R><A name=\"x\">t</A></R>", "A"); }, "t"},
        {"the attribute is no child and no text", [] { return ChildText("<R><A name=\"x\"/></R>", "name"); },
         "not found"},
        {"VERSION after KENNUNG",
         [] { return VersionAfterKennung("<KENNUNG>I</KENNUNG><ID>1</ID><VERSION>2002</VERSION>"); }, "2002"},
        {"VERSION before KENNUNG",
         [] { return VersionAfterKennung("<VERSION>2002</VERSION><KENNUNG>I</KENNUNG>"); }, "not found"},
        {"CDATA is taken unchanged", [] { return ChildText("<R><A><![CDATA[x<&amp;y]]></A></R>", "A"); },
         "x<&amp;y"},
        {"numeric references and unknown entities stay",
         [] { return ChildText("<R><A>&#65;&amp&foo;&quot;&apos;</A></R>", "A"); }, "&#65;&amp&foo;\"'"},
        {"white space in a text is kept", [] { return ChildText("<R><A> a\r\n b </A></R>", "A"); },
         " a\r\n b "},
        {"an element with children has no text", [] { return ChildText("<R><A>x<B/></A></R>", "A"); }, ""},
        {"text after the root is ignored", [] { return ParseResult("<A/>trailing <junk"); }, "ok"},
        {"no element", [] { return ParseResult("plain text"); }, "failed: Element tag not found"},
        {"text ends after '<'", [] { return ParseResult("  <"); }, "failed: Abrupt end within tag"},
        {"quoted tag name", [] { return ParseResult("<\"A\">x</A>"); }, "failed: Tag starts with quote"},
        {"start tag without '>'", [] { return ParseResult("<A"); }, "failed: End of tag not found"},
        {"comment without end", [] { return ParseResult("<!-- <A/>"); }, "failed: End of tag not found"},
        {"end tag without '>'", [] { return ParseResult("<A></A"); }, "failed: End tag not completed for element A"},
        {"end tag without name", [] { return ParseResult("<A></"); }, "failed: End tag not completed for element A"},
        {"nesting at the limit", [] { return ParseResult(Nested(CIFXml::kMaxNesting, true)); }, "ok"},
        {"nesting one deeper", [] { return ParseResult(Nested(CIFXml::kMaxNesting + 1, true)); },
         "failed: Element nesting too deep"},
        {"very deep input", [] { return ParseResult(Nested(200'000, false)); }, "failed: Element nesting too deep"},
        {"empty text", [] { return ParseResult(""); }, "failed: "},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports every failing case by its name.
    for (const Case& c : cases) EXPECT_EQ(c.probe(), c.expected) << c.name;
}

TEST(CIFXml, LoadAddsCrBeforeBareLineFeedsAndStopsAtAZeroByte) {
    TempFolder folder;
    // The length is given because the text holds a zero byte, at which a string built from the
    // pointer alone would end. The 27 bytes are the 26 written characters and the literal's
    // closing zero.
    const auto path = folder.write("a.xml", std::string("\n<A>\n<B>x</B>\r\n</A>\n\0<junk", 27));
    CIFXml xml;
    ASSERT_TRUE(xml.Load(path));
    // A line end that already has its CR is not given a second one, and everything from the zero
    // byte on is dropped.
    EXPECT_EQ(xml.GetDoc(), "\r\n<A>\r\n<B>x</B>\r\n</A>\r\n");
    EXPECT_FALSE(xml.Load(folder / "missing.xml"));
    // A folder is refused like a missing file: Load returns false.
    EXPECT_FALSE(xml.Load(folder.path()));
}

TEST(CIFXml, SaveReplacesTheFileWhole) {
    TempFolder folder;
    CIFXml xml;
    xml.AddElement("DGM", "x");
    // The old content is longer than the new, so a save that wrote over it without cutting the
    // file would leave a tail behind.
    const auto path = folder.write("p.vzp", "older and longer content");
    ASSERT_TRUE(xml.Save(path));
    EXPECT_EQ(TempFolder::read(path), "<DGM>x</DGM>\r\n");
    // No helper file may remain next to the saved one.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.vzp"});
    // The parent of this path is a file and not a folder, so nothing can be created there and Save
    // has to report it.
    EXPECT_FALSE(xml.Save(path / "below_a_file.vzp"));
}

// A file past the document limit is refused by its size: not a byte of it is held.
TEST(CIFXml, ALoadPastTheLimitIsRefusedWithoutReadingTheFile) {
    TempFolder folder;
    const auto path = folder.write("gross.vzp", "<DGM>");
    // The 3 is given the wide type before the shift, since 3 GiB does not fit into an int.
    std::filesystem::resize_file(path, std::uintmax_t{3} << 30);  // sparse: takes no room on the disk
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    CIFXml xml;
    EXPECT_FALSE(xml.Load(path));
    EXPECT_EQ(xml.GetError(), "Document too large");
    EXPECT_EQ(xml.GetDoc(), "");
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the peak of the process and never falls, so the difference is growth beyond the
    // earlier peak. Reading 3 GiB into memory would go far past the 64 MiB allowed here.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
}

}  // namespace
