#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

class CNumEdit;
class NumberEdit;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;

// The behaviour every dialog of the library shares: F1 help in the professional-information file
// with the program's help file as fallback, the copy/close context menu, the report on the
// clipboard, the take-over button, the currency caption, fields switched off by a check box, and
// recomputation on a field's focus loss, a click or a list change once initialisation has ended.
// A dialog lives for one export call. Controls are named "ctl<resource id>".
class DorvaniDialog : public QDialog {
    Q_OBJECT
public:
    struct HelpTopics {
        int feltaron;  // in "Feltaron.chm"
        int tarvenz;   // fallback in "Tarvenz.chm"
    };

    static constexpr int kCopyCommand = 30144;
    static constexpr int kCloseCommand = 30143;
    static constexpr int kCopyButton = 30115;
    static constexpr int kTakeOverButton = 30146;
    static constexpr int kCurrencyBox = 30002;

    DorvaniDialog(const QString& caption, HelpTopics help, bool contextMenu, QWidget* parent = nullptr);
    ~DorvaniDialog() override;

    static QString ControlName(int id);
    // Where the help files lie: the running program's data folder (its own folder in the build
    // folder, share/tarvenza when installed).
    static std::filesystem::path ProgramFolder();

    // The plain-text report of the inputs and results that "Kopieren" puts on the clipboard.
    virtual QString ReportText() const = 0;
    void CopyReport() const;
    // Menu 30001: "&Kopieren", a separator, "Be&enden"; owned by the caller.
    QMenu* BuildContextMenu();
    void ShowHelp() const;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The group box that names the currency of the amounts; the dialog lays its fields inside.
    QGroupBox& CurrencyBox() const { return *m_pCurrencyBox; }
    // "Kopieren", "Übernehmen" (visible only with showTakeOver) and the cancel button.
    QHBoxLayout* MakeButtonRow(bool showTakeOver, const QString& cancelText);

    // A field switched off is cleared to 0, disabled and drawn in button colours.
    static void SwitchField(NumberEdit& field, bool on);

    // The controls, made as children named by their id and kept by it (id 0: a label nobody
    // addresses). The dialog lays them out.
    QLabel& Label(int id, const char* text);
    QCheckBox& Check(int id, const char* text);
    CNumEdit& NumberInput(int id, int digits, int decimals);  // starts at 0, refuses a minus
    // Read-only, 2 decimals, as wide as seven digits (a percentage asks for 3), and wider while
    // it shows a larger value: the inputs take nine digits, and what is worked out from them
    // may have more.
    static constexpr int kResultDigits = 7;
    CNumEdit& Result(int id, int digits = kResultDigits);
    QComboBox& List(int id);
    CNumEdit& Field(int id) const { return *m_Fields.at(id); }
    QCheckBox& Box(int id) const { return *m_Boxes.at(id); }
    QLabel& Legend(int id) const { return *m_Labels.at(id); }

    // Fills a year list first..last, newest on top, and selects the year; 0 or a year outside
    // the list stands for today's year, held to the list. Returns the year selected.
    static int FillYears(QComboBox& list, int first, int last, int year);
    static QString YesNo(bool value);

    // The handler runs on the field's focus loss, the box's click or the list's change by the
    // user, and only once MarkInitialised has run.
    void OnTrigger(CNumEdit& field, std::function<void()> handler);
    void OnTrigger(QAbstractButton& box, std::function<void()> handler);
    void OnTrigger(QComboBox& list, std::function<void()> handler);
    void MarkInitialised() { m_bInitialised = true; }
    // Called first in a dialog's destructor: the fields that lose their focus while the widgets
    // are torn down must not recompute into members already gone.
    void EndTriggers();
    bool IsInitialised() const { return m_bInitialised; }

private:
    HelpTopics m_Help;
    bool m_bContextMenu;
    bool m_bInitialised = false;
    std::vector<QMetaObject::Connection> m_Triggers;
    QGroupBox* m_pCurrencyBox;
    std::map<int, CNumEdit*> m_Fields;
    std::map<int, QCheckBox*> m_Boxes;
    std::map<int, QLabel*> m_Labels;
};
