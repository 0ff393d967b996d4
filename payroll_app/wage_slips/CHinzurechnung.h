#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "shared/Money.h"

class CCurrencyEdit;
class ReportHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class TSpread;

// "Tarvenza - Nachversteuerung": the wage tax, DB and DZ due on additions made afterwards to a
// year's pay, month by month for one employee (first tab) or for net pay granted per day to a
// firm's employees (second tab). Stores nothing; its output is the grids and a clipboard text.
// Takes the levy rates from its own copy of the calculator it was given, so the program's
// calculator is never touched. Lives for one modal run.
class CHinzurechnung : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 245;
    static constexpr int kCopyCommand = 32956;
    enum Tab { Nachversteuerung = 0, OhneSV = 1 };
    // First tab's columns.
    static constexpr int Monat = 1, Tage = 2, BemAlt = 3, Hinzurech = 4, BemNeu = 5, LStAlt = 6, LStNeu = 7, LStNF = 8,
                         DBNF = 9, DZNF = 10;
    // Second tab's columns.
    static constexpr int OMonat = 1, OTage = 2, ODN = 3, OLohn = 4, OStunden = 5, OSumme = 6, OLStTag = 7,
                         OLStGesamt = 8, OLStProzent = 9, ODBBem = 10, ODB = 11, ODZ = 12;
    static constexpr int kFirstMonthRow = 2;
    static constexpr int kLastMonthRow = 13;
    static constexpr int kTotalRow = 14;

    // today: the clock that picks the year.
    explicit CHinzurechnung(const CTarvCalc& calc, QDate today, QWidget* parent = nullptr);
    ~CHinzurechnung() override;

    // The levy (DB or DZ) of an addition: percent of the new base less percent of the old, formed
    // once on the exact difference and rounded once to the cent.
    static Money LevyOnAddition(double percent, double oldBase, double newBase);

    void RecalcNachversteuerung();
    void RecalcOhneSV();
    void AddBemNeu();
    void SumNachversteuerung();
    void SumOhneSV();
    // The text of the current tab as CopyToClipboard puts it there.
    std::string ClipboardText() const;
    void CopyToClipboard();
    void OnNeu();
    void SelectTab(int tab);

    int CurrentTab() const { return m_nTab; }
    TSpread& Grid(int tab) const { return *m_pGrids[static_cast<std::size_t>(tab)]; }
    QComboBox& YearBox() const { return *m_pYear; }
    QCheckBox& DBBox() const { return *m_pDB; }
    QCheckBox& DZBox() const { return *m_pDZ; }
    QCheckBox& PensionBox() const { return *m_pPension; }
    QCheckBox& SoleEarnerBox() const { return *m_pSoleEarner; }
    CCurrencyEdit& ChildrenField() const { return *m_pChildren; }
    QLineEdit& NameField() const { return *m_pName; }
    QLineEdit& RemarkField() const { return *m_pRemark; }
    QLabel& NameLabel() const { return *m_pNameLabel; }
    QTabBar& Tabs() const { return *m_pTabs; }
    // Menu 647; the caller owns it.
    QMenu* BuildContextMenu(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What each tab keeps of the controls they share.
    struct TabValues {
        int yearIndex = -1;
        bool db = true;
        bool dz = true;
        QString name;
        QString remark;
    };

    void SetupGrids();
    void ApplyChildrenRule();
    void Recompute(int tab);
    // The year a tab shows (the box's, or the one the tab keeps while hidden); 0 for none.
    int YearOf(int tab) const;
    // The calculator copy set to the year; its DB and DZ percentages.
    std::pair<double, double> LevyRates(int year);
    TabValues ReadTab() const;
    void WriteTab(const TabValues& values);

    CTarvCalc m_calc;
    int m_nTab = Nachversteuerung;
    int m_nKinder = 0;
    std::array<TabValues, 2> m_tabValues;
    QComboBox* m_pYear;          // 5133
    QCheckBox* m_pDB;            // 5470
    QCheckBox* m_pDZ;            // 5472
    QLabel* m_pNameLabel;        // 5491
    QLineEdit* m_pName;          // 5111
    QCheckBox* m_pPension;       // 5195
    QCheckBox* m_pSoleEarner;    // 5010
    QLabel* m_pChildrenLabel;    // 5892
    CCurrencyEdit* m_pChildren;  // 5726
    QTabBar* m_pTabs;            // 5063
    std::array<TSpread*, 2> m_pGrids;  // 5416, 5484
    QLineEdit* m_pRemark;        // 5224
};

// Command 32843 of the main window: runs the dialog on a copy of calc, with the window's help
// context 330 while it is open.
void RegisterNachversteuerungDialog(ReportHost& window, const CTarvCalc& calc, std::function<QDate()> today = {});
