#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QString>

class QKeyEvent;
class QPushButton;
class QShowEvent;
class QTabWidget;

namespace platform::ui {

class PropertyPage;

// A sheet of pages in tabs. Modal: a resizable dialog with "OK", "Abbrechen" and, when asked,
// "Übernehmen". Child: a plain child widget without buttons, living inside another window.
// The sheet owns its pages. It is initialised once, at its first show (or EnsureInitialized):
// then the start page is created and activated, or every page when SetActivateAllPagesAtStart
// asked for it. Other pages are created when they are first activated. Every change of page,
// by a tab click, the keyboard or SetActivePage, asks the page being left through OnKillActive.
class PropertySheet : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Modal, Child };

    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr, Mode mode = Mode::Modal);

    Mode GetMode() const { return mode_; }

    // Tab order = order of adding. Pages added after initialisation wait for their first activation.
    void AddPage(PropertyPage* page);
    int GetPageCount() const;
    PropertyPage* GetPage(int index) const;
    int GetPageIndex(const PropertyPage* page) const;  // -1 when not on this sheet
    // Before initialisation: the start page.
    int GetActiveIndex() const;
    PropertyPage* GetActivePage() const;
    // Leaves the active page (its OnKillActive may refuse: false) and activates the page at index,
    // creating it first when needed; a page whose OnSetActive refuses sends the sheet back to the
    // page it came from, which is told OnSetActive again. Before initialisation it only chooses the
    // start page.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page);
    // At initialisation every page other than the start page is created and activated once, in
    // tab order, and the start page last, so that it is the page shown. No OnKillActive is asked
    // on the way: the pages are not being left by the user.
    void SetActivateAllPagesAtStart(bool on) { activateAllAtStart_ = on; }
    void SetStartPage(int index);  // takes effect at initialisation

    // Buttons (Modal only; in Child mode these do nothing and return nullptr).
    void SetButtonText(QDialogButtonBox::StandardButton which, const QString& text);
    QPushButton* GetButton(QDialogButtonBox::StandardButton which) const;  // Ok, Cancel, Apply
    QPushButton* AddExtraButton(const QString& text);  // placed beside OK; the caller connects it
    void SetApplyButton(bool shown);  // hidden at start; enabled while a page is modified

    QTabWidget* GetTabControl() const { return tabs_; }

    // Initialises the sheet now, as its first show would; later calls do nothing.
    void EnsureInitialized();
    bool IsInitialized() const { return initialized_; }

    // OK: OnKillActive of the active page (false: the sheet stays open), then OnOK of every created
    // page in tab order, then the dialog is accepted. Cancel: OnCancel of every created page in tab
    // order, then the dialog is rejected; the window's close button and Escape count as Cancel.
    // In Child mode the hooks run and the sheet stays.
    void PressOK();
    void PressCancel();
    // OnKillActive of the active page, then OnApply of every created page in tab order until one
    // refuses. On success the pages are no longer modified. Runs whether or not the button is shown.
    bool PressApply();

    void accept() override;
    void reject() override;

    // Runs once at initialisation, after the start pages have been created and activated.
    virtual void OnInitDialog() {}

signals:
    void activePageChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PropertyPage;

    void updateApplyButton();
    void onTabChanged(int index);
    bool leaveAndEnter(int index);
    bool enter(int index, int from);
    void showTab(int index);
    static void create(PropertyPage& page);
    bool runOK();
    void runCancel();

    Mode mode_;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;  // Modal only
    int startPage_ = 0;
    int activeIndex_ = -1;  // -1 until initialised
    bool activateAllAtStart_ = false;
    bool initialized_ = false;
    bool switching_ = false;  // the sheet moves the tabs itself: no hooks
};

}  // namespace platform::ui
