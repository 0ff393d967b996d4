#pragma once

#include <QString>
#include <QWidget>

namespace platform::ui {

class PropertySheet;

// One page of a property sheet: a widget with a tab caption. The sheet owns it from AddPage on and
// calls its hooks in the order the Windows property pages receive them. A page is "created" when
// its OnInitDialog has been called; that happens once, before it is first shown.
class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    PropertySheet* Sheet() const { return sheet_; }  // nullptr until added
    bool IsCreated() const { return created_; }      // true from the call of OnInitDialog on

    // Hooks:
    virtual void OnInitDialog() {}
    // The page becomes the shown one; false sends the sheet back to the page it came from.
    virtual bool OnSetActive() { return true; }
    // The page is about to be left (or the sheet's OK or Apply validates it); false keeps it shown.
    virtual bool OnKillActive() { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // The sheet's Apply, on every created page in tab order; false stops the apply at this page.
    virtual bool OnApply() { return true; }

    // A modified page enables the sheet's Apply button; a successful Apply clears the flag.
    void SetModified(bool modified = true);
    bool IsModified() const { return modified_; }

private:
    friend class PropertySheet;

    QString caption_;
    PropertySheet* sheet_ = nullptr;
    bool created_ = false;
    bool modified_ = false;
};

}  // namespace platform::ui
