#include "doc_reader/ui/CLumarexDoc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<QString> titles(const CLumarexDoc& doc) {
    std::vector<QString> result;
    for (int i = 0; i < doc.GetHistoryCount(); ++i) result.push_back(doc.GetHistoryEntry(i)->GetLocationName());
    return result;
}

}  // namespace

TEST(CLumarexDoc, AKnownPairIsReturnedAndMovesNothing) {
    CLumarexDoc doc;
    const CQZHistoryEntry* first = doc.AddHistory("Willkommen", "file:///c/Willkommen.htm");
    doc.AddHistory("Lohnsteuer", "file:///c/Lohnsteuer.htm");
    doc.AddHistory("Aufrollung", "file:///c/Aufrollung.htm");
    doc.SetPosition(1);

    EXPECT_EQ(doc.AddHistory("Willkommen", "file:///c/Willkommen.htm"), first);
    EXPECT_EQ(doc.GetPosition(), 1);
    EXPECT_EQ(titles(doc), (std::vector<QString>{"Aufrollung", "Lohnsteuer", "Willkommen"}));

    // Title and URL are compared exactly; either one differing makes a new entry in front.
    doc.AddHistory("willkommen", "file:///c/Willkommen.htm");
    EXPECT_EQ(doc.GetPosition(), 0);
    doc.AddHistory("Willkommen", "file:///c/Willkommen.htm#anfang");
    EXPECT_EQ(titles(doc), (std::vector<QString>{"Willkommen", "willkommen", "Aufrollung", "Lohnsteuer", "Willkommen"}));
}

TEST(CLumarexDoc, KeepsTheFiftyNewestPages) {
    CLumarexDoc doc;
    for (int page = 1; page <= 51; ++page) doc.AddHistory(QString("P%1").arg(page), QString("file:///c/P%1.htm").arg(page));
    std::vector<QString> expected;
    for (int page = 51; page >= 2; --page) expected.push_back(QString("P%1").arg(page));
    EXPECT_EQ(titles(doc), expected);
    // The page that left can come back as a new entry.
    doc.AddHistory("P1", "file:///c/P1.htm");
    EXPECT_EQ(doc.GetHistoryEntry(0)->GetLocationName(), "P1");
    EXPECT_EQ(doc.GetHistoryEntry(49)->GetLocationName(), "P3");
}

TEST(CLumarexDoc, PositionStaysInsideTheHistory) {
    CLumarexDoc doc;
    doc.SetPosition(0);
    EXPECT_EQ(doc.GetPosition(), 0);
    doc.AddHistory("A", "a");
    doc.AddHistory("B", "b");
    for (int wrong : {-1, 2, 99}) {
        doc.SetPosition(wrong);
        EXPECT_EQ(doc.GetPosition(), 0) << wrong;
    }
    EXPECT_EQ(doc.GetHistoryEntry(2), nullptr);
    EXPECT_EQ(doc.GetHistoryEntry(-1), nullptr);
}

TEST(CLumarexDoc, ReportsANewTitle) {
    CLumarexDoc doc;
    std::vector<QString> reported;
    QObject::connect(&doc, &CLumarexDoc::titleChanged, [&](const QString& title) { reported.push_back(title); });
    doc.SetTitle("Tarvenza-Hilfe");
    doc.SetTitle("Tarvenza-Hilfe");
    doc.SetTitle("");
    EXPECT_EQ(reported, (std::vector<QString>{"Tarvenza-Hilfe", ""}));
    EXPECT_EQ(doc.GetTitle(), "");
}
