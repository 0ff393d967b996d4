#pragma once

#include "platform/ui/PropertyPage.h"

class CNumEdit;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The options sheet's page of the program's start, the dialogs that open by themselves, printing
// and the data folder. Every change goes into g_IniFile at once and stays there when the sheet
// is cancelled; the opener saves the profile.
class COptionenPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit COptionenPage(QWidget* parent = nullptr);

    void OnInitDialog() override;

    // By "StartUp" value 0-3.
    QRadioButton& StartRadio(int value) const { return *m_pStart[value]; }
    QCheckBox& AllDialogsBox() const { return *m_pAlle; }
    // The five single dialog boxes: "Lohn/Gehalt" and the four line dialogs.
    QCheckBox& DialogBox(int index) const { return *m_pDialog[index]; }
    QCheckBox& DlgClearBox() const { return *m_pDlgClear; }
    QCheckBox& NettoBruttoBox() const { return *m_pNettoBrutto; }
    CNumEdit& CopyField() const { return *m_pCopy; }
    QLineEdit& DataFolderField() const { return *m_pDatenpfad; }

private:
    void OnDialogBox();
    void OnDataFolderLeft();

    QRadioButton* m_pStart[4];  // 5039, 600, 602, 5041
    QCheckBox* m_pAlle;         // 5062
    QCheckBox* m_pDialog[5];    // 5064, 5065, 5066, 5068, 5071
    QCheckBox* m_pDlgClear;     // 5206
    QCheckBox* m_pNettoBrutto;  // 5203
    CNumEdit* m_pCopy;          // 5603
    QLineEdit* m_pDatenpfad;    // 5622
};
