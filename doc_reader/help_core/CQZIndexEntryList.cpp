#include "doc_reader/help_core/CQZIndexEntryList.h"

#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/CQZXmlDocument.h"
#include "doc_reader/help_core/QZXmlNames.h"
#include "platform/text/CodePage.h"

namespace {

std::string attribute(const CQZXmlDocument& document, std::string_view name) {
    return platform::toUtf8(document.GetAttribute(name), platform::CodePage::Windows1252);
}

}  // namespace

bool CQZIndexEntryList::LoadFromDatabase() {
    CQZHelpDb db;
    if (!db.Open(true)) return false;
    std::string xml;
    db.ReadIndexXml(xml);  // an unreadable index reads as an empty document
    return LoadFromXml(xml);
}

bool CQZIndexEntryList::LoadFromXml(std::string_view xml) {
    m_entries.clear();
    CQZXmlDocument document;
    if (!document.SetDocument(xml)) return false;
    document.ResetPosition();
    while (document.FindPath(kXmlAllTopics)) {
        m_entries.emplace_back(attribute(document, kXmlIndex), attribute(document, kXmlKeyword),
                               attribute(document, kXmlHints), attribute(document, kXmlTitle),
                               attribute(document, kXmlFile), document.GetAttribute(kXmlIsIndex) == "1");
    }
    return !m_entries.empty();
}
