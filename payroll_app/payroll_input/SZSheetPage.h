#pragma once

#include <QString>

#include <string>

#include "platform/ui/PropertyPage.h"

class QContextMenuEvent;
class QKeyEvent;

// What every page of the special-payments sheet offers the sheet: clearing its inputs for
// "Löschen", and its summary on the clipboard through the context menu's "&Kopieren".
class SZSheetPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    using platform::ui::PropertyPage::PropertyPage;

    virtual void OnClear() = 0;
    // The page's summary: label TAB amount lines.
    virtual std::string CopyText() const = 0;
    // Puts the summary on the clipboard as plain text.
    void OnCopy();

    static constexpr int kCmdKopieren = 32877;

protected:
    // Runs before the summary is taken, for a page that shows freshly computed figures in it.
    virtual void BeforeCopy() {}
    // The help topic F1 opens over the page; 0 leaves F1 to the sheet.
    virtual int HelpTopic() const { return 0; }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Menu 715 at the mouse, or at the page's origin moved by 5 pixels when asked by keyboard.
    void contextMenuEvent(QContextMenuEvent* event) override;
};
