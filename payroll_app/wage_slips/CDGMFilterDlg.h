#pragma once

#include <QDialog>

class CNumEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// What the filter of the import grid selects by: a value of the row, a comparison and its
// bounds, and whether only the selected rows stay shown.
struct DGMFilterChoice {
    int kind = 1;        // 0 "Bemessung alt" ... 8 "Bemessung neu"
    int comparison = 0;  // 0 >=, 1 <=, 2 ==, 3 range
    double from = 1.0;
    double to = 999999999.99;
    bool onlySelected = true;
};

// "Auswahl - Filter" (dialog 752): the filter of the import grid. Lives for one modal run; the
// choice holds the controls' state once OK was pressed.
class CDGMFilterDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 752;
    enum Comparison { GreaterEqual, LessEqual, Equal, Range };

    explicit CDGMFilterDlg(QWidget* parent = nullptr);

    const DGMFilterChoice& Choice() const { return m_choice; }
    void accept() override;

    QComboBox& KindBox() const { return *m_pKind; }            // 1246
    QComboBox& ComparisonBox() const { return *m_pComparison; }  // 1242
    CNumEdit& FromEdit() const { return *m_pFrom; }             // 1243
    CNumEdit& ToEdit() const { return *m_pTo; }                 // 1244
    QLabel& ToLabel() const { return *m_pToLabel; }             // 1248
    QCheckBox& OnlySelectedBox() const { return *m_pOnlySelected; }  // 1247
    QPushButton& OkButton() const { return *m_pOk; }

private:
    void OnComparisonChange();

    DGMFilterChoice m_choice;
    QComboBox* m_pKind;
    QComboBox* m_pComparison;
    CNumEdit* m_pFrom;
    CNumEdit* m_pTo;
    QLabel* m_pToLabel;
    QCheckBox* m_pOnlySelected;
    QPushButton* m_pOk;
};
