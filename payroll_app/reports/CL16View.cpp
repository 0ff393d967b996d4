#include "payroll_app/reports/CL16View.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/L16Log.h"
#include "payroll_app/core/db/LoadCalcFromRecords.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/reports/L16MonthValues.h"
#include "payroll_app/reports/ReportHost.h"
#include "payroll_app/reports/ReportViewHelpers.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/ReadScope.h"
#include "platform/ui/HeldMessages.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

namespace {

// The form's layouts change at these years.
constexpr int kLayout2002 = 2002;
constexpr int kLayout2003 = 2003;
constexpr int kChildrenFrom = 2004;
constexpr int kOldSvBoxUntil = 2006;
constexpr int kLayout2013 = 2013;
constexpr int kLayout2017 = 2017;
constexpr int kTaxOnly = l16_familienbonus::kFromYear;
constexpr int kSalaried = 2;
constexpr int kWorker = 1;

const char* YesNo(bool yes) { return yes ? "J" : "N"; }

std::string IntegerText(int value) { return std::to_string(value); }

const char* ClassText(int sozStellung) {
    return sozStellung == kWorker ? "Arbeiter" : sozStellung == kSalaried ? "Angestellter" : "";
}

}  // namespace

CL16View::CL16View(const CTarvCalc& program, CalculationRecords records, const ReportHost* host, QWidget* parent)
    : ReportView(parent),
      m_program(program),
      m_pHost(host),
      m_Calc(program),
      m_abf(records.db, m_Calc),
      m_records{records.db, records.abr, records.erg, m_abf, records.auf, records.adr} {
    setObjectName(QStringLiteral("CL16View"));
    SetCalc(m_Calc);
}

void CL16View::OnInitialUpdate() {
    CL16SpreadView::OnInitialUpdate();
    const int year = m_pHost != nullptr ? m_pHost->ShownYear() : 0;
    FillForm(year != 0 ? year : m_program.Jahr);
}

bool CL16View::OnCommand(int command) {
    if (command != report_view::kPrintCommand) return ReportView::OnCommand(command);
    Print();
    return true;
}

bool CL16View::Print() {
    bool printed = false;
    {
        PrintCommand print;
        printed = PrintForm();
        // Only what reached the printer or the file counts as made; a command inside another
        // answers for its part, the outer one tells a failure of the whole.
        printed = print.Finish() && printed;
    }
    return printed && LogMade();
}

bool CL16View::LogMade() {
    if (m_nShownAdrId <= 0) return true;  // a form without an employee is nobody's L16
    try {
        l16_log::LogMade(m_records.db.GetDatabase(), change_log::CurrentUser(), {{m_nShownAdrId, m_strShownName, m_nJahr}});
        return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
}

void CL16View::ResetToProgramPeriod() {
    m_Calc = m_program;
    ResetForm();
    m_nShownAdrId = 0;
    m_strShownName.clear();
}

void CL16View::FillForm(int year) {
    ComputeYear();
    m_nShownAdrId = Employee().Id;
    m_strShownName = Employee().Suchname;
    CFPSpreadBaseWnd& g = grid();
    g.setUpdatesLocked(true);
    // Texts, boxes and rows change with the year within each of the five forms too (children from
    // 2004, the social-insurance pages from 2007, ...), so a form drawn for another year is drawn
    // again; the writers below fill only the cells of the year's own layout.
    if (year != FormYear()) LayoutForm(year);
    m_nLetztesJahr = year;
    if (year <= 2001) {
        WriteHeader2001();
        WriteValues2001();
    } else if (year == kLayout2002) {
        WriteHeader2002();
        WriteValues2002();
    } else {
        WriteHeader2003(year);
        if (year < kLayout2013) WriteValues2003();
        else if (year < kLayout2017) WriteValues2013();
        else if (year < kTaxOnly) WriteValues2017();
        else {
            WriteValues2019();
            WriteFamilienbonus();
        }
    }
    g.setUpdatesLocked(false);
}

void CL16View::ComputeYear() {
    // A fresh copy each time: the program's period may have changed since the last fill.
    m_Calc = m_program;
    // Silent, as the month look-ups are: a form without stored months shows zeros.
    if (!m_abf.IsOpen() && m_records.db.IsOpen()) m_abf.CRs::OpenTable(CAbfRs::kTableName, false);
    m_nJahr = m_Calc.Jahr;
    std::fill(std::begin(m_dWert), std::end(m_dWert), 0.0);
    m_nErsatzleistungTage = 0;
    m_familienbonus = {};
    const int keepMonth = m_Calc.Monat;
    const int keepYear = m_Calc.Jahr;
    {
        // The year's months in one read, all as of one moment: another user's store of two
        // months shows whole or not at all. A box of the read waits for its end.
        const platform::ui::HeldMessages held;
        std::optional<platform::dao::ReadScope> read;
        try {
            read.emplace(m_records.db.GetDatabase());
        } catch (const platform::dao::DatabaseError&) {
            // Without it every month still reads; only not all as of one moment.
        }
        for (int month = 1; month <= 12; ++month) AccumulateMonth(month);
        if (read) {
            try {
                read->commit();
            } catch (const platform::dao::DatabaseError&) {
                // A read has nothing to keep: the scope rolls it back.
            }
        }
    }
    m_Calc.SetAbrechnungsmonat(keepMonth);
    m_Calc.SetAbrechnungsjahr(keepYear);

    const CAdrRs& adr = Employee();
    if (adr.EintrittJahr < m_nJahr) {
        m_nVonMonat = 1;
        m_nVonTag = 1;
    } else {
        m_nVonMonat = adr.EintrittMonat;
        m_nVonTag = adr.EintrittTag;
    }
    if (adr.Ausgetreten == 1 && adr.AustrittJahr == m_nJahr) {
        m_nBisMonat = adr.AustrittMonat;
        m_nBisTag = m_nErsatzleistungTage > 0 ? DaysOfMonth(adr.AustrittMonat, m_nJahr) : adr.AustrittTag;
    } else {
        m_nBisMonat = 12;
        m_nBisTag = 31;
    }
}

void CL16View::AccumulateMonth(int month) {
    CAbrRs& abr = m_records.abr;
    const std::int32_t adrId = Employee().Id;
    if (adrId <= 0 || !abr.FindPeriod(adrId, m_nJahr, month, false)) return;
    m_Calc.Reset();
    // The month as billed: its family bonus with the children it was billed with.
    m_stored.Load(abr, nullptr, m_Calc);
    m_familienbonus.AddMonth(m_Calc);
    L16Month m = L16Month::FromCalc(m_Calc);
    m.month = month;
    m.year = abr.Jahr;
    m.abrbis = abr.Abrbis == 0 ? DaysOfMonth(month, abr.Jahr) : abr.Abrbis;
    l16_slots::AddMonth(m_dWert, m_nErsatzleistungTage, m);
    l16_slots::SecondPeriod(m_dWert, m);
}

std::string CL16View::PeriodText() const {
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%4d bis %02d.%02d.%4d", m_nVonTag, m_nVonMonat, m_nJahr, m_nBisTag,
                  m_nBisMonat, m_nJahr);
    return text;
}

void CL16View::WriteHeader2001() {
    CFPSpreadBaseWnd& g = grid();
    const CAdrRs& adr = Employee();
    g.setValue(1, 1, "Lohnzettel für den Zeitraum vom " + PeriodText());
    g.setValue(5, 4, IntegerText(g_CurrentMandant.Finanzamtnummer));
    g.setValue(8, 4, IntegerText(g_CurrentMandant.Steuernummer));
    g.setValue(1, 4, adr.Suchname);
    g.setValue(1, 5, adr.Titel);
    g.setValue(1, 6, adr.Strasse);
    g.setValue(1, 7, adr.Plz + " " + adr.Ort);
    g.setValue(5, 7, OfEmployee(IntegerText(adr.SozStellung + 1)));
    g.setValue(8, 7, adr.Svnummer);
    g.setRowHeight(2, 5);
    g.setValue(8, 8, OfEmployee(YesNo(adr.Alleinverdiener != 0)));
    g.setValue(8, 9, adr.Svnummer2);
    g.setValue(8, 10, OfEmployee(YesNo(adr.Alleinerzieher != 0)));
    g.setValue(1, 64, ClientRecordText(g_CurrentMandant.Name1));
    g.setValue(1, 65, ClientRecordText(g_CurrentMandant.Ort));
    g.setValue(6, 62, report_view::PrintDate(""));
}

void CL16View::WriteCommonHeader() {
    CFPSpreadBaseWnd& g = grid();
    const CAdrRs& adr = Employee();
    g.setValue(5, 4, IntegerText(g_CurrentMandant.Finanzamtnummer));
    g.setValue(8, 4, IntegerText(g_CurrentMandant.Steuernummer));
    g.setValue(1, 6, adr.Suchname);
    g.setValue(1, 7, adr.Titel);
    g.setValue(1, 8, adr.Strasse);
    g.setValue(1, 9, adr.Plz + " " + adr.Ort);
    g.setValue(5, 6, OfEmployee(IntegerText(adr.SozStellung + 1)));
    g.setValue(8, 6, adr.Svnummer);
    g.setValue(4, 7, OfEmployee(adr.Geschlecht == 1 ? "Weiblich" : "Männlich"));
    g.setRowHeight(2, 5);
}

void CL16View::WriteHeader2002() {
    CFPSpreadBaseWnd& g = grid();
    const CAdrRs& adr = Employee();
    g.setValue(1, 1, "Lohnzettel für den Zeitraum vom");
    g.setValue(1, 3, PeriodText());
    WriteCommonHeader();
    g.setValue(8, 8, OfEmployee(YesNo(adr.Alleinverdiener != 0)));
    g.setValue(8, 9, adr.Svnummer2);
    g.setValue(8, 10, OfEmployee(YesNo(adr.Alleinerzieher != 0)));
    g.setValue(1, 53, ClientRecordText(g_CurrentMandant.Name1));
    g.setValue(1, 54, ClientRecordText(g_CurrentMandant.Ort));
    g.setValue(6, 51, report_view::PrintDate(""));
}

void CL16View::WriteFamilienbonus() {
    CFPSpreadBaseWnd& g = grid();
    const int first = kFamilienbonusRow + 2;
    const long adrId = Employee().Id;
    const auto& children = m_familienbonus.children;
    for (int i = 0; i < l16_familienbonus::kChildRows; ++i) {
        const int row = first + i;
        if (i >= static_cast<int>(children.size())) {
            for (int column = 1; column <= kColumns; ++column) g.setValue(column, row, "");
            continue;
        }
        const l16_familienbonus::Child& child = children[static_cast<std::size_t>(i)];
        const l16_familienbonus::ChildText text = l16_familienbonus::ChildTextOf(adrId, child.slot, child.bornMonth);
        char born[16];
        std::snprintf(born, sizeof born, "%02d.%04d", child.bornMonth % 100, child.bornMonth / 100);
        g.setValue(1, row, text.name);
        g.setValue(2, row, born);
        g.setValue(4, row, text.insuranceNumber);
        g.setInteger(6, row, child.fullMonths);
        g.setInteger(7, row, child.halfMonths);
    }
    g.setNumber(8, first + l16_familienbonus::kChildRows, m_familienbonus.total.Amount());
}

void CL16View::WriteHeader2003(int year) {
    CFPSpreadBaseWnd& g = grid();
    const CAdrRs& adr = Employee();
    // From 2019 the slip is the tax office's only: the contribution bases go monthly in the mBGM.
    g.setValue(1, 1, year >= kTaxOnly ? "Lohnzettel für den Zeitraum"
                                      : "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum");
    g.setValue(1, 3, "vom " + PeriodText());
    WriteCommonHeader();

    const bool from2013 = year >= kLayout2013;
    g.setValue(from2013 ? 6 : 8, 8, OfEmployee(YesNo(adr.Alleinverdiener != 0)));
    g.setValue(8, from2013 ? 11 : 9, adr.Svnummer2);
    if (year == kLayout2003) g.setValue(8, 10, OfEmployee(YesNo(adr.Alleinerzieher != 0)));
    else if (from2013) g.setValue(6, 9, OfEmployee(YesNo(adr.Alleinerzieher != 0)));
    else g.setValue(8, 11, OfEmployee(YesNo(adr.Alleinerzieher != 0)));
    if (year >= kChildrenFrom) g.setValue(8, 10, OfEmployee(IntegerText(adr.Kinder)));
    // The increased pensioners' deduction of any month.
    if (from2013) g.setValue(8, 9, YesNo(m_dWert[30] != 0));

    if (year > kOldSvBoxUntil) return;
    const char* classText = ClassText(adr.SozStellung);
    std::string symbol;
    GetSVSymbolText(symbol, adr.Svsymbol, m_Calc);
    const bool marginal = IsMarginalSymbolText(symbol, m_Calc.ParamZeitraum, m_Calc.Monat);
    g.setValue(8, 42, ClientRecordText(g_CurrentMandant.Name3));
    g.setValue(1, 45, classText);
    g.setValue(5, 45, marginal ? "geringfügig beschäftigt" : "");
    g.setValue(1, 57, ClientRecordText(g_CurrentMandant.Name1));
    g.setValue(1, 58, ClientRecordText(g_CurrentMandant.Ort));
    g.setValue(5, 53, "Ausstellungsdatum:");
    g.setValue(7, 53, report_view::PrintDate(""));
    g.setValue(1, 67, adr.Suchname);
    g.setValue(7, 67, adr.Svnummer);
    for (int row : {74, 89, 104}) g.setValue(1, row, classText);
}

