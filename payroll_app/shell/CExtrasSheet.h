#pragma once

#include "platform/ui/PropertySheet.h"

class CAufwandPage;
class COptionenPage;
class CTextPage;
class CVorgabePage;
class QWidget;

// The options sheet: program options, the client's payroll defaults, the pay-line texts and the
// expense-allowance texts. The opener may choose the first page and the texts page's tab, then
// runs it modally; saving the settings on OK is the opener's. Lives for one modal run.
class CExtrasSheet : public platform::ui::PropertySheet {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 465;
    enum Page { kOptionenPage = 0, kVorgabePage = 1, kTextPage = 2, kAufwandPage = 3 };

    explicit CExtrasSheet(QWidget* parent = nullptr);

    // Before the sheet is shown.
    void SetFirstPage(int page);
    void SetTextTab(int tab);

    // What the options command does: the sheet from its first page; true on OK.
    static bool RunFor(QWidget* parent);

    COptionenPage& OptionenPage() const { return *m_pOptionenPage; }
    CVorgabePage& VorgabePage() const { return *m_pVorgabePage; }
    CTextPage& TextPage() const { return *m_pTextPage; }
    CAufwandPage& AufwandPage() const { return *m_pAufwandPage; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    COptionenPage* m_pOptionenPage;
    CVorgabePage* m_pVorgabePage;
    CTextPage* m_pTextPage;
    CAufwandPage* m_pAufwandPage;
};
