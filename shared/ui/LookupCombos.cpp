#include "shared/ui/LookupCombos.h"

#include <QComboBox>
#include <QString>

#include <string_view>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/CalcLookupLists.h"
#include "payroll_app/core/calc/PendlerLookup.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/ui/CExComboBox.h"

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The tables write amounts with a decimal point ("58.00"); the clerk reads them with a comma, as
// every amount of the program. Fractions ("2/3") and whole schilling amounts stay as they are.
QString AsShown(std::string_view amount) { return Utf8(amount).replace(QLatin1Char('.'), QLatin1Char(',')); }

void FillPendlerRows(CExComboBox& box, const std::vector<calc_legal::PendlerRow>& rows) {
    box.ResetContent();
    for (const calc_legal::PendlerRow& row : rows) box.AddItem({AsShown(row.amount), Utf8(row.band)});
    box.setCurrentIndex(-1);
}

}  // namespace

void FillSVSymbolCombo(CExComboBox& box, CTarvCalc& calc) {
    for (const calc_legal::SvSymbolRow& listed : SvSymbolListe(calc.ParamZeitraum)) {
        const calc_legal::SvSymbolRow row = SvSymbolRowAsShown(listed, calc.ParamZeitraum, calc.Monat);
        const int index = box.AddItem({Utf8(row.symbol), Utf8(row.category), Utf8(row.text)});
        box.setItemData(index, row.code);
    }
    box.setCurrentIndex(0);
    for (const calc_legal::SvSymbolVorgaenger& code : calc_legal::kSvSymbolVorgaenger) {
        if (calc.ParamZeitraum < code.before && calc.SvSymbol == code.code) calc.SvSymbol = code.replacement;
    }
}

void FillPendlerpauschaleCombo(CExComboBox& box, int period, int large, CTarvCalc& calc) {
    if (period == 0) return;
    FillPendlerRows(box, PendlerpauschaleRows(period, large));
    calc.Kilometer = -1;
}

void FillPendlerEinschleifungCombo(CExComboBox& box, int period) {
    if (period == 0) return;
    FillPendlerRows(box, PendlerEinschleifungRows(period));
}

void FillJahrCombo(QComboBox& box, int first, int last, bool clamp, QDate today) {
    if (clamp && first < calc_lists::kErstesAuswahljahr) first = calc_lists::kErstesAuswahljahr;
    for (int year = first; year <= last; ++year) box.insertItem(0, QString::number(year), year);
    const int year = std::min(today.year(), last);
    box.setCurrentIndex(last - year);
}

void FillMonatCombo(QComboBox& box, QDate today) {
    for (std::size_t i = 0; i < calc_lists::kMonatsnamen.size(); ++i) {
        box.addItem(Utf8(calc_lists::kMonatsnamen[i]), static_cast<int>(i) + 1);
    }
    box.setCurrentIndex(today.isValid() ? today.month() - 1 : -1);
}

void FillBundeslandCombo(QComboBox& box, CTarvCalc& calc) {
    for (std::string_view name : calc_lists::kBundeslaender) box.addItem(Utf8(name));
    const int state = calc.Settings().Bundesland;
    box.setCurrentIndex(state);
    calc.Bundesland = state;
}
