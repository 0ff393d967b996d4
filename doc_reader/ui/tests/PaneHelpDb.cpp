#include "doc_reader/ui/tests/PaneHelpDb.h"

#include "tools/help_db_builder/HelpDbWriter.h"
#include "tools/help_db_builder/SourceText.h"

void WritePaneHelpDb(const HelpDbFolder& folder, std::string_view contentsXml, std::string_view indexXml) {
    HelpDbWriter db(folder.databasePath());
    db.WriteContents(ToWindows1252(contentsXml, "contents"));
    db.WriteIndex(ToWindows1252(indexXml, "index"));
    db.Commit();
}

std::string ContentsXml(std::string_view topics, std::string_view siteName) {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<QZCONTENTS><Site name=\"" + std::string(siteName) +
           "\" Location=\"lmx\">" + std::string(topics) + "</Site></QZCONTENTS>\n";
}

std::string IndexXml(std::string_view topics) {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<QZINDEX>" + std::string(topics) + "</QZINDEX>\n";
}
