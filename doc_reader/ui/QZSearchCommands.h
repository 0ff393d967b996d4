#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CQZFindComboButton;
class CQZSearchBar;
class QWidget;

// The reader's two search commands, which the frame connects: "&Suchen..." (57636, Ctrl+F) runs
// the dialog "Erweiterte Suche" and, after OK, the advanced search; the toolbar search box
// (32876) runs the quick search with its text and keeps that text once, on top of its list.
// The last text searched from a box is remembered for the frame's life.
class QZSearchCommands : public QObject {
    Q_OBJECT
public:
    static constexpr int kEditFind = 57636;
    static constexpr int kFindCombo = 32876;

    // The dialog opens over dialogParent (the frame); the results go to the search pane, which
    // must outlive this object.
    explicit QZSearchCommands(CQZSearchBar& searchBar, QWidget* dialogParent = nullptr, QObject* parent = nullptr);

    // A box whose searches run through OnFindCombo.
    void AddSearchBox(CQZFindComboButton* box);

    void OnEditFind();
    // With a box, its text becomes the remembered one and, unless empty, moves to the top of its
    // list; without one the remembered text is searched again. An empty text empties the results.
    void OnFindCombo(CQZFindComboButton* box);

    const QString& GetSearchText() const { return m_searchText; }

private:
    CQZSearchBar& m_searchBar;
    QPointer<QWidget> m_dialogParent;
    QString m_searchText;
};
