#pragma once

#include <QDialog>

class CNumEdit;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// What the autofill of the import grid writes: into which amount column, the amount, whether it
// is added, and to which rows.
struct DGMAutofillChoice {
    enum Scope { All, Selected, NotSelected };
    int column = 0;  // 0 "Hinzurechnung 1" ... 4 "Wohnung"
    double amount = 0.0;
    bool add = false;
    Scope scope = All;
};

// "Import Lohnzettel - Autoausfüllen" (dialog 756). Lives for one modal run; the choice holds
// the controls' state once OK was pressed.
class CDGMAutoausfuellenDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 756;

    explicit CDGMAutoausfuellenDlg(int presetColumn, QWidget* parent = nullptr);

    const DGMAutofillChoice& Choice() const { return m_choice; }
    void accept() override;

    QComboBox& ColumnBox() const { return *m_pColumn; }        // 5307
    CNumEdit& AmountEdit() const { return *m_pAmount; }        // 5841
    QCheckBox& AddBox() const { return *m_pAdd; }              // 5843
    QRadioButton& AllButton() const { return *m_pAll; }        // 5844
    QRadioButton& SelectedButton() const { return *m_pSelected; }        // 5845
    QRadioButton& NotSelectedButton() const { return *m_pNotSelected; }  // 5846
    QPushButton& OkButton() const { return *m_pOk; }

private:
    DGMAutofillChoice m_choice;
    QComboBox* m_pColumn;
    CNumEdit* m_pAmount;
    QCheckBox* m_pAdd;
    QRadioButton* m_pAll;
    QRadioButton* m_pSelected;
    QRadioButton* m_pNotSelected;
    QPushButton* m_pOk;
};
