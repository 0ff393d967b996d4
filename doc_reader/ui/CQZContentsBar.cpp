#include "doc_reader/ui/CQZContentsBar.h"

#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/CQZXmlDocument.h"
#include "doc_reader/help_core/QZXmlNames.h"
#include "platform/text/CodePage.h"

namespace {

QString attribute(const CQZXmlDocument& document, std::string_view name) {
    return QString::fromStdString(platform::toUtf8(document.GetAttribute(name), platform::CodePage::Windows1252));
}

}  // namespace

CQZContentsBar::CQZContentsBar(QWidget* parent) : QZFramedPane(parent), m_tree(new CQZTreeCtrl) {
    m_tree->setRootIsDecorated(true);
    SetControl(m_tree);
    m_tree->LoadImageList(kBitmapId);
    connect(m_tree, &CQZTreeCtrl::selectedItemChanged, this, &CQZContentsBar::OnTopicSelected);
}

bool CQZContentsBar::FillContents() {
    m_tree->clear();
    CQZHelpDb db;
    if (!db.Open(true)) return false;
    std::string xml;
    db.ReadContentsXml(xml);
    CQZXmlDocument document;
    if (!document.SetDocument(xml)) return false;

    document.ResetPosition();
    if (!document.FindPath(kXmlContentsRoot)) return false;
    document.EnterElement();
    if (!document.FindPath(kXmlSite)) {
        document.LeaveElement();
        return false;
    }
    emit siteNameRead(attribute(document, kXmlSiteName));

    QTreeWidgetItem* root = m_tree->InsertItem(attribute(document, kXmlSiteName), kClosedChapter);
    CQZTreeCtrl::SetItemData(root, -1);
    InsertTopics(document, root);
    root->setExpanded(true);
    // The root keeps the site's image while it is open.
    m_tree->SetItemImage(root, kClosedChapter);
    m_tree->scrollToItem(root);
    document.LeaveElement();
    return true;
}

void CQZContentsBar::InsertTopics(CQZXmlDocument& document, QTreeWidgetItem* parent) {
    document.EnterElement();
    while (document.FindPath(kXmlTopic)) {
        const QString file = attribute(document, kXmlFile);
        QTreeWidgetItem* item =
            m_tree->InsertItem(attribute(document, kXmlContent), file.isEmpty() ? kClosedChapter : kPageImage, parent);
        if (file.isEmpty()) {
            CQZTreeCtrl::SetItemData(item, -1);
        } else {
            m_pageList.emplace_back(file);
            CQZTreeCtrl::SetItemData(item, static_cast<int>(m_pageList.size()) - 1);
        }
        InsertTopics(document, item);
    }
    document.LeaveElement();
}

void CQZContentsBar::OnTopicSelected() {
    const QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item) return;
    const int position = CQZTreeCtrl::GetItemData(item);
    if (position < 0 || static_cast<std::size_t>(position) >= m_pageList.size()) return;
    emit pageWanted(m_pageList[static_cast<std::size_t>(position)].GetPageFile());
}
