#pragma once

#include "platform/ui/PropertyPage.h"

class CExComboBox;
class CNumEdit;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The options sheet's page of the client's payroll defaults in g_IniFile: SV symbol, federal
// state with its DZ percentage, U-Bahn tax, salary levels, NeuFöG and how overtime and additional
// hours are based. Some choices are stored at once, the rest on OK; saving the profile is the
// opener's.
class CVorgabePage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    // The state box's entry that takes a typed DZ percentage, and Wien, which alone levies the U-Bahn tax.
    static constexpr int kFreeDZ = 0;
    static constexpr int kWien = 9;

    explicit CVorgabePage(QWidget* parent = nullptr);

    void OnInitDialog() override;
    void OnOK() override;

    CExComboBox& SvSymbolBox() const { return *m_pSvSymbol; }
    QComboBox& StateBox() const { return *m_pBundesland; }
    QCheckBox& NeufoegBox() const { return *m_pNeufoeg; }
    QCheckBox& UBahnBox() const { return *m_pUBahn; }
    QCheckBox& LohnstufenBox() const { return *m_pLohnstufen; }
    QCheckBox& DBGesenktBox() const { return *m_pDBGesenkt; }
    CNumEdit& DZField() const { return *m_pDZ; }
    CNumEdit& UeberteilerField() const { return *m_pUeberteiler; }
    CNumEdit& MehrteilerField() const { return *m_pMehrteiler; }
    QRadioButton& UeberteilerRadio() const { return *m_pUeberTeilerRadio; }
    QRadioButton& UeberGrundlohnRadio() const { return *m_pUeberGrundlohnRadio; }
    QRadioButton& MehrteilerRadio() const { return *m_pMehrTeilerRadio; }
    QRadioButton& MehrGrundlohnRadio() const { return *m_pMehrGrundlohnRadio; }

private:
    void OnStateChosen(int index);
    void UpdateEnabling();
    int SelectedSvSymbol() const;

    CExComboBox* m_pSvSymbol;        // 5197
    QCheckBox* m_pNeufoeg;           // 5623
    QComboBox* m_pBundesland;        // 5198
    QCheckBox* m_pUBahn;             // 5028
    QCheckBox* m_pLohnstufen;        // 5031
    QCheckBox* m_pDBGesenkt;
    CNumEdit* m_pDZ;                 // 5199
    QRadioButton* m_pUeberTeilerRadio;     // 5047
    QRadioButton* m_pUeberGrundlohnRadio;  // 5090
    CNumEdit* m_pUeberteiler;              // 5050
    QRadioButton* m_pMehrTeilerRadio;      // 5056
    QRadioButton* m_pMehrGrundlohnRadio;   // 5060
    CNumEdit* m_pMehrteiler;               // 5061
};
