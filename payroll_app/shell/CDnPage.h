#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/PropertyPage.h"

class CAdrPage;
class CCurrencyEdit;
class CExComboBox;
class CTarvCalc;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The columns of Adressen that the payroll master-data page carries.
struct DnPageImage {
    std::int32_t Svsymbol = 0;
    std::string Svnummer;
    std::string Svnummer2;
    std::int16_t Geschlecht = 0;
    std::int16_t SozStellung = 2;
    std::int16_t eCardAnzahl = 0;
    std::int16_t Pendlerpauschale = 0;
    std::int16_t Oeffentlich = 1;
    std::int16_t Kilometer = 0;
    std::int16_t PendlerpauschaleEinschleifung = 0;
    std::int16_t KilometerPendlereuro = 0;
    double Bezug = 0;
    std::int16_t Stundenlohn = 0;
    double Stunden = 0;
    double Stdlohn = 0;
    double Lstfreibetrag = 0;
    double Sachbezug = 0;
    double Altersteilzeit = 0;
    double KFZ = 0;
    double FiktiveFahrtkosten = 0;
    double Wohnung = 0;
    double Trinkgeldpauschale = 0;
    double Zukunftsicherungsbetrag = 0;
    std::int16_t MVKasse = 1;
    std::string MVAb = "01.01.2003";
    std::int16_t Alleinverdiener = 0;
    std::int16_t Alleinerzieher = 0;
    std::int16_t Kinder = 0;
    std::int16_t Pensionist = 0;
    std::int16_t Lohnsteuer = 1;
    std::int16_t DBpflichtig = 1;
    std::int16_t DZpflichtig = 1;
    std::int16_t Kompflichtig = 1;
    std::int16_t Nachtarbeit = 0;
    std::int16_t Landarbeiter = 0;
    std::int16_t NeuFoeg = 0;
    std::int16_t Buak = 0;
    std::int16_t PvBonus = 0;
    std::int16_t Steuerpflicht = 0;
    std::int16_t AlterspensionPV = 0;
    std::string AlterspensionVon;  // "DD.MM.YYYY", empty: none
    std::string AlterspensionBis;
    std::string FruehererAustritt;
};

// The payroll master-data page ("Lohndaten") of the employee master-data sheet: the payroll
// columns of the row the address page edits. It never writes the table; the address page's
// save writes the whole row. Its boxes are filled through a calculator of its own for the
// program's current period, so that g_Calc stays as it was.
class CDnPage : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CDnPage(QWidget* parent = nullptr);
    ~CDnPage() override;

    void SetAdrPage(CAdrPage* page) { m_pAdrPage = page; }

    void OnInitDialog() override;
    bool OnSetActive() override;

    // field buffer -> image -> controls
    void LoadFromBuffer();
    // controls -> image -> field buffer
    void StoreToBuffer();
    // The defaults of a new employee, shown and put into the field buffer.
    void ResetForNew();
    // Before a save: each SV number that is filled but invalid is shown to the clerk, who may
    // save it all the same. False when the clerk declined; the page then shows that number.
    bool ConfirmSvNumbers();
    // Before a save: a client symbol the save would give the employee (chosen now, or the
    // default of a new one) that another user deleted meanwhile is refused with a message naming
    // the employee and the symbol, and the box is filled anew. `stored`: the symbol the employee
    // holds on file (-1 for a new one), which a save keeps as it is.
    bool ConfirmSvSymbolOnFile(const std::string& employee, std::int32_t stored);
    // The same test without a box, for the store's own transaction: FALSE when the client symbol
    // chosen (other than the one stored) is no longer on file. Throws the database's error.
    bool SvSymbolOnFile(std::int32_t stored) const;

    const DnPageImage& Image() const { return m_image; }

    // Proposes "BV-Kasse pflichtig ab" for the entry date (an empty or invalid text: none) and
    // the end of an earlier employment with the firm the page shows, and says why next to it.
    // The clerk may change the date afterwards.
    void ProposeBvStart(const std::string& entry);
    // The reason shown next to the date.
    QString BvStartReason() const;

private:
    void CreateControls();
    void ConnectControls();
    // Fills the SV box with the symbols of the period and the client's symbols as the file holds them now.
    void RefillSvSymbolBox();
    void ShowImage();
    void StoreControls();
    void ApplyEnablingRules();
    void ApplyECardRule();
    void ChangeCheck();
    void RefillDistanceBox(bool large, int keep);
    void RefillTripsBox(int keep);
    int ChosenSymbol() const;
    void OnSvSymbolChosen();
    void OnPendlerClicked();
    void OnOeffentlichClicked();
    void OnPensionistClicked();
    void OnAllowanceClicked(QCheckBox* clicked);
    void OnStundenlohnClicked();
    void OnHoursChanged();
    void OnECardEdited();
    void OnKfz();
    void OnWohnung();
    // The date of a check-and-date pair as text: empty when the check is off.
    static std::string CheckedDateText(const QCheckBox* check, const QDateEdit* date);
    void ShowCheckedDate(QCheckBox* check, QDateEdit* date, const std::string& text);
    void RefreshBvStartReason();
    // The first month without the PV share, beside the pension-age date; empty unless claimed.
    void ShowPvReliefStart();

    std::string m_entry;           // the entry date the last proposal was made for
    std::string m_proposedBvStart;  // "DD.MM.YYYY" of that proposal
    std::string m_proposalReason;

    CAdrPage* m_pAdrPage = nullptr;
    std::unique_ptr<CTarvCalc> m_pCalc;  // the boxes' fillers write into it, never into g_Calc
    DnPageImage m_image;
    bool m_bLoaded = false;
    bool m_bShowing = false;

    QLabel* m_pTopLine = nullptr;                // 5127
    CExComboBox* m_pSvSymbolBox = nullptr;       // 5007
    QLineEdit* m_pSvNummerEdit = nullptr;        // 5105
    QLineEdit* m_pSvNummer2Edit = nullptr;       // 5106
    QCheckBox* m_pWeiblichCheck = nullptr;       // 5121
    QComboBox* m_pSozStellungBox = nullptr;      // 5310
    CCurrencyEdit* m_pECardEdit = nullptr;       // 5915
    QCheckBox* m_pPendlerCheck = nullptr;        // 5019
    QCheckBox* m_pOeffentlichCheck = nullptr;    // 5023
    CExComboBox* m_pKilometerBox = nullptr;      // 5024
    QLabel* m_pKilometerLabel = nullptr;
    CExComboBox* m_pEinschleifungBox = nullptr;  // 5032
    QLabel* m_pEinschleifungLabel = nullptr;
    CCurrencyEdit* m_pKmEdit = nullptr;          // 5727
    QLabel* m_pKmLabel = nullptr;
    CCurrencyEdit* m_pBezugEdit = nullptr;       // 5911
    QLabel* m_pBezugLabel = nullptr;
    QCheckBox* m_pStundenlohnCheck = nullptr;    // 5044
    CCurrencyEdit* m_pStundenEdit = nullptr;     // 5912
    QLabel* m_pStundenLabel = nullptr;
    CCurrencyEdit* m_pStdlohnEdit = nullptr;     // 5913
    QLabel* m_pStdlohnLabel = nullptr;
    CCurrencyEdit* m_pLstFreiEdit = nullptr;     // 5856
    CCurrencyEdit* m_pSachbezugEdit = nullptr;   // 5857
    CCurrencyEdit* m_pAltersteilzeitEdit = nullptr;  // 5858
    QPushButton* m_pKfzButton = nullptr;         // 5172
    CCurrencyEdit* m_pKfzEdit = nullptr;         // 5782
    QPushButton* m_pWohnungButton = nullptr;     // 5173
    CCurrencyEdit* m_pWohnungEdit = nullptr;     // 5781
    CCurrencyEdit* m_pTrinkgeldEdit = nullptr;   // 5780
    CCurrencyEdit* m_pZukunftEdit = nullptr;     // 5905
    QCheckBox* m_pBvKasseCheck = nullptr;        // 5030
    QDateEdit* m_pMvAbDate = nullptr;            // 5107
    QCheckBox* m_pAvabCheck = nullptr;           // 5010
    QCheckBox* m_pAeabCheck = nullptr;           // 5011
    CCurrencyEdit* m_pKinderEdit = nullptr;      // 5726
    QLabel* m_pKinderLabel = nullptr;
    QCheckBox* m_pPensionistCheck = nullptr;     // 5487
    QCheckBox* m_pLstCheck = nullptr;            // 5026
    QCheckBox* m_pDbCheck = nullptr;             // 5027
    QCheckBox* m_pDzCheck = nullptr;             // 5028
    QCheckBox* m_pKomCheck = nullptr;            // 5029
    QCheckBox* m_pNachtCheck = nullptr;          // 5013
    QCheckBox* m_pLandCheck = nullptr;           // 5014
    QCheckBox* m_pNeuFoegCheck = nullptr;        // 5015
    QCheckBox* m_pBuakCheck = nullptr;           // 5016
    QCheckBox* m_pPvBonusCheck = nullptr;        // 5122
    QLabel* m_pBvReasonLabel = nullptr;
    QCheckBox* m_pFruehererAustrittCheck = nullptr;
    QDateEdit* m_pFruehererAustrittDate = nullptr;
    QCheckBox* m_pAlterspensionCheck = nullptr;
    QDateEdit* m_pAlterspensionVonDate = nullptr;
    QCheckBox* m_pAlterspensionBisCheck = nullptr;
    QDateEdit* m_pAlterspensionBisDate = nullptr;
    QLabel* m_pAlterspensionEntfallLabel = nullptr;
};
