#include "tools/help_db_builder/HelpDbFixtures.h"

#include "tools/help_db_builder/HelpDbWriter.h"
#include "tools/help_db_builder/SourceText.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

std::string win1252(std::string_view utf8) { return ToWindows1252(utf8, "fixture text"); }

const char* const kContents = R"(<?xml version="1.0" encoding="windows-1252"?>
<QZCONTENTS>
  <Site name="Prüfhilfe" Location="lmx">
    <Topic content="Prüfseiten">
      <Topic content="Heil" File="Heil.htm"/>
    </Topic>
  </Site>
</QZCONTENTS>
)";

const char* const kIndex = R"(<?xml version="1.0" encoding="windows-1252"?>
<QZINDEX>
  <Topic isIndex="1" Index="heil" File="Heil.htm" Hints="Prüfseiten" Title="Heil" Keyword="Heil"/>
</QZINDEX>
)";

std::string page(std::string_view title, std::string_view text) {
    return win1252("<html><head><title>" + std::string(title) + "</title></head><body><h1>" + std::string(title) +
                   "</h1><p>" + std::string(text) + "</p></body></html>\n");
}

void writeHealthyPage(HelpDbWriter& db) {
    db.WritePage("Heil.htm", page("Heil", "Diese Seite ist unversehrt gespeichert."));
}

void emptyContents(const std::filesystem::path& path) {
    HelpDbWriter db(path);
    db.WriteIndex(win1252(kIndex));
    writeHealthyPage(db);
    db.Commit();
}

void nullSource(const std::filesystem::path& path) {
    HelpDbWriter db(path);
    db.WriteContents(win1252(kContents));
    db.WriteIndex(win1252(kIndex));
    writeHealthyPage(db);
    db.WriteStoredPage("Null.htm", std::nullopt);
    db.WriteStoredPage("Leer.htm", std::string());
    db.Commit();
}

void brokenZlibPage(const std::filesystem::path& path) {
    HelpDbWriter db(path);
    db.WriteContents(win1252(kContents));
    db.WriteIndex(win1252(kIndex));
    writeHealthyPage(db);
    const std::string html = page("Beschädigt", "Von diesem Text kommt beim Lesen nichts zurück, weil sein Datenstrom "
                                                "nicht mehr stimmt. Von diesem Text kommt nichts zurück.");
    const std::string stream = HelpDbWriter::Compress(html);
    db.WriteStoredPage("Abgeschnitten.htm", stream.substr(0, stream.size() / 2));
    std::string altered = stream;
    altered.back() = static_cast<char>(altered.back() ^ 0x01);  // the last byte of the Adler-32 check
    db.WriteStoredPage(win1252("Verfälscht.htm"), altered);
    db.WriteStoredPage("Kein zlib.htm", html);
    db.Commit();
}

void missingIndexTable(const std::filesystem::path& path) {
    HelpDbWriter db(path, false);
    db.WriteContents(win1252(kContents));
    writeHealthyPage(db);
    db.Commit();
}

// Keywords from two word lists and a number, sorted by their lower-case keys in byte order, as
// the reader's index walk expects; every seventh entry is for the search only.
void index10000(const std::filesystem::path& path) {
    struct Word {
        const char* keyword;
        const char* key;
    };
    constexpr std::array<Word, 28> first = {{
        {"Abfertigung", "abfertigung"}, {"Abrechnung", "abrechnung"}, {"Arbeitgeber", "arbeitgeber"},
        {"Arbeitnehmer", "arbeitnehmer"}, {"Aufrollung", "aufrollung"}, {"Beitrag", "beitrag"},
        {"Bezug", "bezug"}, {"Dienstgeber", "dienstgeber"}, {"Dienstnehmer", "dienstnehmer"},
        {"Einkommen", "einkommen"}, {"Feiertag", "feiertag"}, {"Freibetrag", "freibetrag"},
        {"Gehalt", "gehalt"}, {"Kommunalsteuer", "kommunalsteuer"}, {"Krankenstand", "krankenstand"},
        {"Lohn", "lohn"}, {"Lohnsteuer", "lohnsteuer"}, {"Mandant", "mandant"},
        {"Pendlerpauschale", "pendlerpauschale"}, {"Prämie", "prämie"}, {"Sachbezug", "sachbezug"},
        {"Sonderzahlung", "sonderzahlung"}, {"Sozialversicherung", "sozialversicherung"},
        {"Überstunde", "überstunde"}, {"Urlaub", "urlaub"}, {"Zulage", "zulage"}, {"Zuschlag", "zuschlag"},
        {"Ärztebesuch", "ärztebesuch"}}};
    constexpr std::array<const char*, 16> second = {
        "abzug", "anspruch", "basis", "berechnung", "betrag", "grenze", "höhe", "jahr",
        "korrektur", "meldung", "monat", "nachweis", "satz", "summe", "tabelle", "zeitraum"};
    constexpr int kPages = 10;
    constexpr const char* chapterOfPage[kPages] = {"Kapitel A", "Kapitel A", "Kapitel A", "Kapitel A", "Kapitel B",
                                                   "Kapitel B", "Kapitel B", "Kapitel C", "Kapitel C", "Kapitel C"};

    struct Entry {
        std::string sortKey;  // Windows-1252
        std::string key;
        std::string keyword;
        int page;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < 10000; ++i) {
        const Word& word = first[i % first.size()];
        const std::string tail = std::string(second[(i / first.size()) % second.size()]) + " " +
                                 std::to_string(i / (first.size() * second.size()) + 1);
        const std::string key = word.key + tail;
        entries.push_back({win1252(key), key, word.keyword + tail, static_cast<int>(i % kPages)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });

    std::string contents = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<QZCONTENTS>\n"
                           "  <Site name=\"Großer Index\" Location=\"lmx\">\n";
    std::string pages;
    for (int p = 0; p < kPages; ++p) {
        if (p == 0 || std::string_view(chapterOfPage[p]) != chapterOfPage[p - 1]) {
            if (p > 0) contents += "    </Topic>\n";
            contents += "    <Topic content=\"" + std::string(chapterOfPage[p]) + "\">\n";
        }
        contents += "      <Topic content=\"Seite " + std::to_string(p + 1) + "\" File=\"Seite " +
                    std::to_string(p + 1) + ".htm\"/>\n";
    }
    contents += "    </Topic>\n  </Site>\n</QZCONTENTS>\n";

    std::string index = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<QZINDEX>\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const std::string file = "Seite " + std::to_string(e.page + 1) + ".htm";
        index += "  <Topic " + std::string(i % 7 == 6 ? "" : "isIndex=\"1\" ") + "Index=\"" + e.key +
                 "\" File=\"" + file + "\" Hints=\"" + chapterOfPage[e.page] +
                 "\" Title=\"Seite " + std::to_string(e.page + 1) + "\" Keyword=\"" + e.keyword + "\"/>\n";
    }
    index += "</QZINDEX>\n";

    HelpDbWriter db(path);
    db.WriteContents(win1252(contents));
    db.WriteIndex(win1252(index));
    for (int p = 0; p < kPages; ++p) {
        db.WritePage("Seite " + std::to_string(p + 1) + ".htm",
                     page("Seite " + std::to_string(p + 1), "Eine Seite des großen Index."));
    }
    db.Commit();
}

}  // namespace

void WriteHelpDbFixtures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    emptyContents(folder / "empty_contents.lmx");
    nullSource(folder / "null_source.lmx");
    brokenZlibPage(folder / "broken_zlib_page.lmx");
    missingIndexTable(folder / "missing_index_table.lmx");
    index10000(folder / "index_10000.lmx");
}
