#pragma once

#include <QTreeWidget>

class CAdrRs;
class CTarvCalc;

// The employee list in the left pane of the wage-slip form and payroll-account splitters.
// Choosing an employee reads him into the employee record set and tells the splitter; the
// splitter refills the list whenever the period changes. Lives as long as its pane.
class CDnAuswahlView : public QTreeWidget {
    Q_OBJECT
public:
    CDnAuswahlView(CAdrRs& rs, const CTarvCalc& calc, QWidget* parent = nullptr);

    // Refills the list with the employees of the year; with an id selects that employee, reads him
    // and signals his index; with -1 selects the first employee (if any) and reads him.
    void FillAndSelect(int year, long id);
    // An employee of the list is chosen; false while the list is empty or the one asked for is
    // not in it. The record set may then still hold whoever was read last.
    bool HasChosenEmployee() const { return currentItem() != nullptr; }
    // The print command (701) reached the list: the splitter prints.
    void Print() { emit printRequested(); }

signals:
    // The employee at this index of the list was chosen and read into the record set.
    void employeeChosen(int index);
    void printRequested();

private:
    void OnSelectionChanged();

    CAdrRs& m_rs;
    const CTarvCalc& m_calc;
    // Off while the list refills itself: the selection it makes is not the user's.
    bool m_bReady = false;
};
