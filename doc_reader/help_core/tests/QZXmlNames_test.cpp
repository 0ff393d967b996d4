// The reader's two XML documents read the way the panes read them: the contents walk and the
// index loop, through CQZXmlDocument and the shared names.
#include "doc_reader/help_core/QZXmlNames.h"

#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/CQZXmlDocument.h"
#include "doc_reader/help_core/tests/HelpDbFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

// "depth content | File" per Topic, depth-first.
void walkTopics(CQZXmlDocument& doc, int depth, std::vector<std::string>& out) {
    ASSERT_TRUE(doc.EnterElement());
    while (doc.FindPath(kXmlTopic)) {
        out.push_back(std::to_string(depth) + " " + doc.GetAttribute(kXmlContent) + " | " + doc.GetAttribute(kXmlFile));
        walkTopics(doc, depth + 1, out);
    }
    doc.LeaveElement();
}

// The contents pane's reading: the site's "name | Location", then its topics; nothing when the
// document has no contents root or no site.
std::vector<std::string> readContents(CQZXmlDocument& doc) {
    std::vector<std::string> out;
    doc.ResetPosition();
    if (!doc.FindPath(kXmlContentsRoot) || !doc.EnterElement() || !doc.FindPath(kXmlSite)) return out;
    out.push_back(doc.GetAttribute(kXmlSiteName) + " | " + doc.GetAttribute(kXmlSiteLocation));
    walkTopics(doc, 0, out);
    return out;
}

void oracleTopics(const pugi::xml_node& node, int depth, std::vector<std::string>& out) {
    for (const pugi::xml_node& topic : node.children("Topic")) {
        out.push_back(std::to_string(depth) + " " + topic.attribute("content").value() + " | " +
                      topic.attribute("File").value());
        oracleTopics(topic, depth + 1, out);
    }
}

}  // namespace

TEST(QZXmlNames, ContentsWalkOverTheSampleSite) {
    HelpDbFolder folder;
    ASSERT_NO_FATAL_FAILURE(folder.install(HelpDbFolder::sampleDatabase()));
    CQZHelpDb db;
    ASSERT_TRUE(db.Open(false));
    std::string xml;
    ASSERT_TRUE(db.ReadContentsXml(xml));

    pugi::xml_document oracleDoc;
    ASSERT_TRUE(oracleDoc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
    const pugi::xml_node site = oracleDoc.child("QZCONTENTS").child("Site");
    std::vector<std::string> expected{std::string(site.attribute("name").value()) + " | " +
                                      site.attribute("Location").value()};
    oracleTopics(site, 0, expected);

    CQZXmlDocument doc;
    ASSERT_TRUE(doc.SetDocument(xml));
    EXPECT_EQ(readContents(doc), expected);
}

TEST(QZXmlNames, WhatThePanesExpectOfTheDocuments) {
    struct Case {
        const char* name;
        const char* xml;
        std::vector<std::string> contents;
    };
    const Case cases[] = {
        {"another root name yields nothing", "<QZINDEX><Site name='s'><Topic content='c' File='f'/></Site></QZINDEX>",
         {}},
        {"a Topic without File reads an empty file name",
         "<QZCONTENTS><Site name='s' Location='l'><Topic content='c'><Topic content='d' File='d.htm'/></Topic>"
         "</Site></QZCONTENTS>",
         {"s | l", "0 c | ", "1 d | d.htm"}},
        {"names are case-sensitive, other elements are ignored",
         "<QZCONTENTS><site name='x'/><Site Name='N' name='n'><topic content='x'/><Other/>"
         "<Topic Content='x' content='c' file='x' File='f'/></Site><Site name='second'/></QZCONTENTS>",
         {"n | ", "0 c | f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQZXmlDocument doc;
        doc.SetDocument(c.xml);
        EXPECT_EQ(readContents(doc), c.contents);
    }
}

TEST(QZXmlNames, IndexTopicsAtAnyDepthInDocumentOrder) {
    const char* xml =
        "<anything>"
        "<Topic isIndex='1' Index='a' File='a.htm' Hints='h' Title='A' Keyword='A'/>"
        "<group><Topic Index='b'><Topic Index='c'/></Topic></group>"
        "<x><y><z><Topic Index='d' isIndex='0'/></z></y></x>"
        "<Topic Index='e'/>"
        "</anything>";
    CQZXmlDocument doc;
    ASSERT_TRUE(doc.SetDocument(xml));
    std::vector<std::string> found;
    while (doc.FindPath(kXmlAllTopics)) {
        found.push_back(doc.GetAttribute(kXmlIndex) + " " + doc.GetAttribute(kXmlIsIndex) + " " +
                        doc.GetAttribute(kXmlFile) + " " + doc.GetAttribute(kXmlHints) + " " +
                        doc.GetAttribute(kXmlTitle) + " " + doc.GetAttribute(kXmlKeyword));
    }
    const std::vector<std::string> expected{"a 1 a.htm h A A", "b     ", "c     ", "d 0    ", "e     "};
    EXPECT_EQ(found, expected);
}
