#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "payroll_app/payroll_input/CSZAbfPage.h"
#include "payroll_app/payroll_input/InputPageRules.h"
#include "payroll_app/payroll_input/SZPageLinks.h"
#include "payroll_app/payroll_input/SZSheetPages.h"
#include "platform/ui/PropertySheet.h"

class CSZBelastProcPage;
class CSZBuakPage;
class CSZKuentPage;
class CSZPensionabfPage;
class CSZUZWRPage;
class CSZVergleichPage;
class QPushButton;
class SZSheetPage;

// The special-payments sheet: for the employee and month of the payroll input page, the pages of
// everything that is not ordinary monthly pay, chosen by g_Calc's period key. The pages read
// g_Calc when the sheet starts and write it on OK; the sheet adds "Löschen", which clears every
// page, and the help. It stores nothing itself. Lives for one modal run.
class CSZSheet : public platform::ui::PropertySheet {
    Q_OBJECT
public:
    // Runs the service-periods dialog modally over the sheet; nothing when it was cancelled.
    using ServicePeriodsRunner = std::function<std::optional<SZDienstzeiten>(QWidget* parent)>;

    // runServicePeriods: the service-periods dialog the severance page opens; without it the page's
    // button opens nothing.
    explicit CSZSheet(QWidget* parent = nullptr, ServicePeriodsRunner runServicePeriods = {});
    ~CSZSheet() override;

    // The employee chosen on the input page; nullptr when none is.
    void SetEmployee(const EmployeeMasterData* employee);

    // What the input page's special-payments button does: the sheet, modal, with help topic 30
    // meanwhile. The caller recalculates the month afterwards however the sheet was closed.
    // Returns the dialog's result.
    static int RunFor(QWidget* parent, const EmployeeMasterData* employee,
                      ServicePeriodsRunner runServicePeriods = {});

    // "Löschen": every page cleared, without visible page switches, and back to the page shown.
    void OnLoeschen();

    CSZUZWRPage* UZWRPage() const { return m_pUZWRPage; }
    CSZAbfPage* AbfPage() const { return m_pAbfPage; }
    CSZErsatzPage* ErsatzPage() const { return m_pErsatzPage; }
    // nullptr where the period key does not show the page.
    CSZKuentPage* KuentPage() const { return m_pKuentPage; }
    CSZVergleichPage* VergleichPage() const { return m_pVergleichPage; }
    CSZBelastProcPage* BelastProcPage() const { return m_pBelastProcPage; }
    CSZPensionabfPage* PensionabfPage() const { return m_pPensionabfPage; }
    CSZBuakPage* BuakPage() const { return m_pBuakPage; }
    QPushButton* LoeschenButton() const { return m_pLoeschen; }
    const SZSheetLayout& Layout() const { return m_layout; }

    static constexpr int kHelpTopic = 650;
    static constexpr int kInputPageHelpTopic = 30;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SZSheetPage* PageOf(SZPage kind) const;
    void PlaceLoeschenButton();

    SZSheetLayout m_layout;
    // One per tab of the layout.
    std::vector<SZSheetPage*> m_tabPages;
    CSZUZWRPage* m_pUZWRPage = nullptr;
    CSZAbfPage* m_pAbfPage = nullptr;
    CSZErsatzPage* m_pErsatzPage = nullptr;
    CSZKuentPage* m_pKuentPage = nullptr;
    CSZVergleichPage* m_pVergleichPage = nullptr;
    CSZBelastProcPage* m_pBelastProcPage = nullptr;
    CSZPensionabfPage* m_pPensionabfPage = nullptr;
    CSZBuakPage* m_pBuakPage = nullptr;
    // What the pages pass to their siblings.
    SZPageLinks m_links;
    QPushButton* m_pLoeschen = nullptr;  // 1037
};
