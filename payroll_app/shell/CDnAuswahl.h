#pragma once

#include <QDialog>

#include <vector>

class CAdrRs;
class CTarvCalc;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The employee selection before the list reports: the user moves employees from the available
// list into the chosen list and picks a range of months. On "Übernehmen" the caller's array gets
// the chosen ids from top to bottom. Lives for one modal run.
class CDnAuswahl : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 150;

    // The available list comes from rs for calc's year; the months start at calc's month.
    CDnAuswahl(std::vector<unsigned int>& selected, CAdrRs& rs, const CTarvCalc& calc, QWidget* parent = nullptr);

    // 1 to 12, as chosen when the dialog ended with OK.
    int GetVonMonat() const { return m_nVonMonat; }
    int GetBisMonat() const { return m_nBisMonat; }

    QListWidget* AvailableList() const { return m_pAvailable; }
    QListWidget* ChosenList() const { return m_pChosen; }
    QComboBox* FromBox() const { return m_pFrom; }
    QComboBox* ToBox() const { return m_pTo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateButtons();
    void Move(QListWidget& from, QListWidget& to, bool all);
    void OnFromMonth();
    void OnToMonth();
    void OnOK();

    std::vector<unsigned int>& m_selected;
    QListWidget* m_pAvailable = nullptr;  // 5129
    QListWidget* m_pChosen = nullptr;     // 5130
    QPushButton* m_pAdd = nullptr;        // 5131 ">"
    QPushButton* m_pAddAll = nullptr;     // 5132 ">>"
    QPushButton* m_pRemove = nullptr;     // 5134 "<"
    QPushButton* m_pRemoveAll = nullptr;  // 5136 "<<"
    QPushButton* m_pOK = nullptr;         // 1 "Übernehmen"
    QComboBox* m_pFrom = nullptr;         // 5156
    QComboBox* m_pTo = nullptr;           // 5158
    int m_nVonMonat = 0;
    int m_nBisMonat = 0;
};
