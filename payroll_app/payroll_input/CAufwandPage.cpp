/*
 * Fits the general text-lines page to the expense allowance: the base class gets the titles,
 * limits and database at construction, and the overrides send its reading and writing to
 * aufwand_texts.
 */
#include "payroll_app/payroll_input/CAufwandPage.h"

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/payroll_input/AufwandTexts.h"

CAufwandPage::CAufwandPage(QWidget* parent)
    : TextLinesPage({QString::fromUtf8("Aufwandsentschädigung"),
                     {QStringLiteral("LSt/SV frei"), QStringLiteral("LSt/SV pflichtig")},
                     aufwand_texts::kLines,
                     aufwand_texts::kTextLength,
                     TSpread::EnterAction::NextRow},
                    g_Db, parent) {
    setObjectName(QStringLiteral("CAufwandPage"));
    ConnectTabs();
}

void CAufwandPage::OnInitDialog() {
    TextLinesPage::OnInitDialog();
    Load();
}

// The tab index is added to the first kind, so the kinds must be consecutive numbers in the order
// of the tab titles.
int CAufwandPage::Kind() const { return aufwand_texts::kFreeKind + m_nTab; }

std::vector<std::string> CAufwandPage::ReadLines(CTextRs& rs, int kind) { return aufwand_texts::Load(rs, kind); }

bool CAufwandPage::WriteLines(CTextRs& rs, int kind, const std::vector<std::string>& lines) {
    return aufwand_texts::Save(rs, kind, lines);
}
