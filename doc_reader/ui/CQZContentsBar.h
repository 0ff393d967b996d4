#pragma once

#include "doc_reader/ui/CQZContentsEntry.h"
#include "doc_reader/ui/CQZTreeCtrl.h"
#include "doc_reader/ui/QZFramedPane.h"

#include <vector>

class CQZXmlDocument;

// The pane "Inhalt": the help site as a tree, the site's name at the root, its chapters and
// pages below in the order and nesting of the contents document. Each page item keeps the
// position of its entry in the page list; the root and the chapters keep -1. Selecting a page
// item asks for its page; selecting the root or a chapter asks for nothing. Filled once after
// the frame made it, and kept for the frame's life.
class CQZContentsBar : public QZFramedPane {
    Q_OBJECT
public:
    static constexpr int kPaneId = 32803;
    static constexpr int kBitmapId = 153;
    // Images of the strip.
    static constexpr int kClosedChapter = 0;
    static constexpr int kPageImage = 2;

    explicit CQZContentsBar(QWidget* parent = nullptr);

    // Builds the tree from the help database's contents, only the root expanded. False, with an
    // empty tree, when there is no database (its message has been shown), no readable contents,
    // or no site in them.
    bool FillContents();

    CQZTreeCtrl* GetTree() const { return m_tree; }
    const std::vector<CQZContentsEntry>& GetPageList() const { return m_pageList; }

signals:
    void pageWanted(const QString& pageFile);
    // The name of the help site, as soon as the contents give it.
    void siteNameRead(const QString& siteName);

private:
    void OnTopicSelected();
    // Adds the Topic children of the current element under parent, and theirs below them.
    void InsertTopics(CQZXmlDocument& document, QTreeWidgetItem* parent);

    std::vector<CQZContentsEntry> m_pageList;
    CQZTreeCtrl* m_tree;
};
