#include "doc_reader/help_core/CQZIndexSearch.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ui::ScriptedMessages;

namespace {

CQZIndexEntry entry(const char* key, const char* file, const char* hint = "Abrechnung", const char* title = nullptr,
                    bool isIndex = true) {
    return CQZIndexEntry(key, key, hint, title ? title : file, file, isIndex);
}

std::vector<std::string> pageFiles(const CQZSearchResults& results) {
    std::vector<std::string> files;
    for (const CQZSearchResults::Row& row : results.GetRows()) files.push_back(row.pageFile);
    return files;
}

class CQZIndexSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        entries.Add(entry("lohn", "Lohn.htm", "Abrechnung", "Lohn"));
        entries.Add(entry("lohnsteuer", "Lohnsteuer.htm"));
        entries.Add(entry("lohn steuer", "Phrase.htm", "Steuern"));
        entries.Add(entry("steuerberater", "Berater.htm", "Steuern"));
        entries.Add(entry("Lohn", "Gross.htm", "Steuern"));
        entries.Add(entry("urlaub", "Urlaub.htm", "Abrechnung", nullptr, false));
        entries.Add(entry("lohnzettel", "LOHN.htm", "Meldungen", "Zweiter Titel"));
        entries.Add(entry("über uns", "Über uns.htm", "Allgemein"));
        entries.Add(entry("Ärger", "Ärger.htm", "Allgemein"));
    }

    CQZIndexEntryList entries;
    CQZIndexSearch search{entries};
    CQZSearchResults results;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(CQZIndexSearchTest, SearchesMatchQueryWordsAgainstIndexKeys) {
    struct Case {
        const char* name;
        const char* query;
        const char* scope;
        bool wholeWord;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"any word, in entry order", "Lohn Steuer", "", false, {"Lohn.htm", "Lohnsteuer.htm", "Phrase.htm", "Berater.htm"}},
        {"quoted phrase", "\"lohn steuer\"", "", false, {"Phrase.htm"}},
        {"capitals in the query", "LOHNSTEUER", "", false, {"Lohnsteuer.htm"}},
        {"key with capitals never quick-found", "lohn", "", false, {"Lohn.htm", "Lohnsteuer.htm", "Phrase.htm"}},
        {"equal words", "lohn lohn", "", false, {"Lohn.htm", "Lohnsteuer.htm", "Phrase.htm"}},
        {"second page of a file", "zettel", "", false, {"LOHN.htm"}},
        {"entry without isIndex", "urlaub", "", false, {"Urlaub.htm"}},
        {"umlaut lower-cased", "ÜBER", "", false, {"Über uns.htm"}},
        {"typed underscore lost", "lohn_steuer", "", false, {"Lohnsteuer.htm"}},
        {"only the first quoted phrase", "\"lohn steuer\" \"steuer berater\"", "", false,
         {"Lohnsteuer.htm", "Phrase.htm", "Berater.htm"}},
        {"unclosed quote", "\"lohn steuer", "", false, {"Lohn.htm", "Lohnsteuer.htm", "Phrase.htm", "Berater.htm"}},
        {"blanks trimmed", "  \tsteuerberater \n", "", false, {"Berater.htm"}},
        {"tab keeps one word", "lohn\tsteuer", "", false, {}},
        {"empty", "", "", false, {}},
        {"only separators", " ,;+() ", "", false, {}},
        {"whole word, letter case aside", "lohn", "", true, {"Lohn.htm", "Gross.htm"}},
        {"whole word phrase", "\"LOHN STEUER\"", "", true, {"Phrase.htm"}},
        {"whole word umlaut", "ärger", "", true, {"Ärger.htm"}},
        {"whole word is not a part", "steuer", "", true, {}},
        {"scope", "steuer", "steuern", false, {"Phrase.htm", "Berater.htm"}},
        {"scope and whole word", "lohn", "STEUERN", true, {"Gross.htm"}},
        {"scope nobody has", "lohn", "Anhang", false, {}},
    };
    for (const Case& c : cases) {
        const int count = search.AdvancedSearch(c.query, c.scope, c.wholeWord, results);
        EXPECT_EQ(pageFiles(results), c.files) << c.name;
        EXPECT_EQ(count, static_cast<int>(c.files.size())) << c.name;
        if (*c.scope || c.wholeWord) continue;
        EXPECT_EQ(search.QuickSearch(c.query, results), count) << c.name;
        EXPECT_EQ(pageFiles(results), c.files) << c.name;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CQZIndexSearchTest, APageFileIsListedOnceWithItsFirstEntrysTitleAndHint) {
    search.QuickSearch("lohnzettel lohn", results);
    ASSERT_EQ(results.GetCount(), 3);
    const CQZSearchResults::Row& first = results.GetRows().front();
    EXPECT_EQ(first.pageFile, "Lohn.htm");
    EXPECT_EQ(first.title, "Lohn");
    EXPECT_EQ(first.hint, "Abrechnung");

    CQZSearchResults own;
    EXPECT_TRUE(own.AddResult(entry("a", "Seite.htm")));
    EXPECT_FALSE(own.AddResult(entry("b", "SEITE.HTM")));
    EXPECT_FALSE(own.AddResult(entry("c", "Seite.htm")));
    EXPECT_TRUE(own.AddResult(entry("d", "Seite.html")));
    EXPECT_TRUE(own.AddResult(entry("e", "Öl.htm")));
    EXPECT_FALSE(own.AddResult(entry("f", "öL.htm")));
    own.RemoveAll();
    EXPECT_TRUE(own.AddResult(entry("a", "Seite.htm")));
}

TEST(CQZIndexSearchHits, MoreThanAHundredResultsAskWhetherToGoOn) {
    struct Case {
        const char* name;
        int matching;
        std::vector<int> answers;
        int listed;
        int asked;
    };
    const Case cases[] = {
        {"a hundred", 100, {}, 100, 0},
        {"No at the 101st", 150, {platform::ui::IDNO}, 101, 1},
        {"Yes goes on, asked once", 150, {platform::ui::IDYES}, 150, 1},
        {"closed box counts as No", 150, {platform::ui::IDCANCEL}, 101, 1},
    };
    for (const Case& c : cases) {
        CQZIndexEntryList entries;
        for (int i = 0; i < c.matching; ++i) {
            entries.Add(CQZIndexEntry("lohn", "Lohn", "", "Seite", "Seite" + std::to_string(i) + ".htm", true));
            // Entries of a page already listed match as well; they are no new results.
            entries.Add(CQZIndexEntry("lohnsteuer", "Lohn", "", "Seite", "Seite" + std::to_string(i) + ".htm", true));
        }
        for (const bool advanced : {false, true}) {
            ScriptedMessages messages;
            for (const int answer : c.answers) messages.queueAnswer(answer);
            CQZSearchResults results;
            CQZIndexSearch search(entries);
            const int count = advanced ? search.AdvancedSearch("lohn", "", false, results)
                                       : search.QuickSearch("lohn", results);
            EXPECT_EQ(count, c.listed) << c.name;
            EXPECT_EQ(results.GetCount(), c.listed) << c.name;
            ASSERT_EQ(static_cast<int>(messages.shown().size()), c.asked) << c.name;
            if (c.asked == 0) continue;
            EXPECT_EQ(messages.shown()[0].text, "Mehr als 100 Treffer gefunden! Wollen Sie weiter suchen? ");
            EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONEXCLAMATION);
        }
    }
}

TEST(CQZIndexSearchHits, EachSearchAsksAgain) {
    CQZIndexEntryList entries;
    for (int i = 0; i < 120; ++i) entries.Add(CQZIndexEntry("lohn", "Lohn", "", "", std::to_string(i) + ".htm", true));
    ScriptedMessages messages;
    messages.queueAnswer(platform::ui::IDYES);
    messages.queueAnswer(platform::ui::IDNO);
    CQZSearchResults results;
    CQZIndexSearch search(entries);
    EXPECT_EQ(search.QuickSearch("lohn", results), 120);
    EXPECT_EQ(search.QuickSearch("lohn", results), 101);
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST(CQZIndexSearchTopics, ListsTheTopicsOfAnIndexKey) {
    CQZIndexEntryList entries;
    entries.Add(CQZIndexEntry("abfertigung", "Abfertigung", "", "", "Abfertigung.htm", true));
    entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "Abrechnung", "Lohnsteuer", "Lohnsteuer.htm", true));
    entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "", "", "Aufrollung.htm", false));
    entries.Add(CQZIndexEntry("Lohnsteuer", "Lohnsteuer", "", "", "Monat.htm", true));
    entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "", "", "L16.htm", true));
    entries.Add(CQZIndexEntry("lohnsteuer", "Lohnsteuer", "", "", "l16.HTM", true));
    entries.Add(CQZIndexEntry("zulage", "Zulage", "", "", "Zulage.htm", true));
    entries.Add(CQZIndexEntry("ärger", "Ärger", "", "", "Ärger.htm", true));
    entries.Add(CQZIndexEntry("Ärger", "Ärger", "", "", "Streit.htm", true));
    // Out of order: the walk has ended before it.
    entries.Add(CQZIndexEntry("abfertigung", "Abfertigung", "", "", "Abfertigung2.htm", true));

    struct Case {
        const char* key;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"lohnsteuer", {"Lohnsteuer.htm", "Monat.htm", "L16.htm"}},
        {"LOHNSTEUER", {"Lohnsteuer.htm", "Monat.htm", "L16.htm"}},
        {"ÄRGER", {"Ärger.htm", "Streit.htm"}},
        {"abfertigung", {}},  // one topic, shown by the index tree already
        {"zulage", {}},
        {"lohn", {}},
        {"", {}},
    };
    ScriptedMessages messages;
    CQZIndexSearch search(entries);
    CQZSearchResults results;
    for (const Case& c : cases) {
        EXPECT_EQ(search.ShowIndexTopics(c.key, results), static_cast<int>(c.files.size())) << c.key;
        EXPECT_EQ(pageFiles(results), c.files) << c.key;
    }
    ASSERT_EQ(search.ShowIndexTopics("lohnsteuer", results), 3);
    EXPECT_EQ(results.GetRows()[0].title, "Lohnsteuer");
    EXPECT_EQ(results.GetRows()[0].hint, "Abrechnung");
    EXPECT_TRUE(messages.shown().empty());
}
