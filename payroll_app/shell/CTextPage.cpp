#include "payroll_app/shell/CTextPage.h"

#include <QSignalBlocker>
#include <QTabBar>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/PayLineTexts.h"

namespace texts = pay_line_texts;

CTextPage::CTextPage(QWidget* parent)
    : TextLinesPage({QStringLiteral("Bezugtexte"),
                     {QString::fromUtf8("LSt SV pfl."), QString::fromUtf8("LSt § 68 SV pfl."), QString::fromUtf8("Sachbez."),
                      QString::fromUtf8("LSt pfl. SV frei"), QString::fromUtf8("Abzüge")},
                     texts::kLines,
                     texts::kTextLength,
                     TSpread::EnterAction::Next},
                    g_Db, parent) {
    setObjectName(QStringLiteral("CTextPage"));
}

bool CTextPage::OnSetActive() {
    {
        const QSignalBlocker blocker(&Tabs());
        Tabs().setCurrentIndex(m_nTab);
    }
    ConnectTabs();
    Load();
    return true;
}

std::vector<std::string> CTextPage::ReadLines(CTextRs& rs, int kind) {
    std::vector<std::string> lines = texts::Load(rs, kind);
    if (kind == texts::kBenefitsKind) {
        if (lines.size() < static_cast<std::size_t>(texts::kLines)) lines.resize(texts::kLines);
        lines[8] = texts::kCarText;
        lines[9] = texts::kApartmentText;
    }
    return lines;
}

bool CTextPage::WriteLines(CTextRs& rs, int kind, const std::vector<std::string>& lines) {
    return texts::Save(rs, kind, lines);
}
