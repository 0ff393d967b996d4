#include "payroll_app/wage_slips/CDGML16View.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "payroll_app/reports/PrintCommand.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "platform/ui/Help.h"

namespace {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The form years at which the 2002 and the 2003 forms start; later layouts of the base keep the
// 2003 form's cells.
constexpr int kForm2002 = 2002;
constexpr int kForm2003 = 2003;

// The leading decimal number of a field text, 0 without one.
int NumberOf(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

std::string InsuranceNumber(const DGMLSatz& slip) { return slip.GetVersNr() + slip.GetGebDatum(); }
std::string PartnerInsuranceNumber(const DGMLSatz& slip) { return slip.GetPartnerVersNr() + slip.GetPartnerGebDatum(); }
std::string Place(const DGMLSatz& slip) { return slip.GetPLZ() + " " + slip.GetOrt(); }

std::string Period(const char* format, const DGMLSatz& slip) {
    const std::string from = CDGML16View::InsertPunkt(slip.GetVon());
    const std::string to = CDGML16View::InsertPunkt(slip.GetBis());
    const int length = std::snprintf(nullptr, 0, format, from.c_str(), to.c_str(), slip.GetJahr());
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, from.c_str(), to.c_str(), slip.GetJahr());
    return text;
}

// Where an amount of the slip stands on each form; column 0: not on that form. The 2001 form
// carries whole schilling amounts except in the three wage-tax cells.
struct Cell {
    int column = 0, row = 0;
};
struct AmountCells {
    double (DGMLSatz::*get)() const;
    Cell form2001;
    bool decimals2001;
    Cell form2002, form2003;
};

constexpr AmountCells kAmounts[] = {
    {&DGMLSatz::GetKZ210, {8, 12}, false, {8, 12}, {8, 12}},
    {&DGMLSatz::GetKZ215, {8, 14}, false, {8, 13}, {8, 13}},
    {&DGMLSatz::GetKZ220, {8, 17}, false, {8, 15}, {8, 15}},
    {&DGMLSatz::GetSVBeitraege, {4, 20}, false, {4, 17}, {4, 17}},
    {&DGMLSatz::GetKZ225, {4, 23}, false, {4, 19}, {4, 19}},
    {&DGMLSatz::GetKZ226, {4, 26}, false, {4, 21}, {4, 21}},
    {&DGMLSatz::GetKZ230, {8, 26}, false, {8, 21}, {8, 21}},
    {&DGMLSatz::GetKZ240, {8, 27}, false, {8, 22}, {8, 22}},
    {&DGMLSatz::GetAuslandstaetigkeit, {4, 31}, false, {4, 24}, {4, 24}},
    {&DGMLSatz::GetPendlerpauschale, {4, 32}, false, {4, 25}, {4, 25}},
    {&DGMLSatz::GetFreiwilligeBeitraege, {4, 35}, false, {4, 27}, {4, 27}},
    {&DGMLSatz::GetKZ243, {8, 35}, false, {8, 27}, {8, 27}},
    {&DGMLSatz::GetBezuegeFesteSaetze, {4, 38}, false, {4, 29}, {4, 29}},
    {&DGMLSatz::GetSonstigeSteuerfrei, {4, 40}, false, {4, 30}, {4, 30}},
    {&DGMLSatz::GetKZ245, {8, 40}, false, {8, 30}, {8, 30}},
    {&DGMLSatz::GetLStInsgesamt, {4, 42}, true, {4, 31}, {4, 31}},
    {&DGMLSatz::GetLStFesteSaetze, {4, 45}, true, {4, 33}, {4, 33}},
    {&DGMLSatz::GetKZ260, {8, 45}, true, {8, 33}, {8, 33}},
    {&DGMLSatz::GetSonstigeBezuegeTarif, {8, 48}, false, {8, 36}, {3, 36}},
    {&DGMLSatz::GetFreibetrag105, {8, 49}, false, {8, 37}, {6, 120}},
    {&DGMLSatz::GetSVGrundlageSZ, {8, 51}, false, {8, 39}, {2, 48}},
    {&DGMLSatz::GetFreibetrag63, {8, 53}, false, {8, 41}, {8, 36}},
    {&DGMLSatz::GetKirchenOEGB, {8, 55}, false, {8, 43}, {8, 38}},
    {&DGMLSatz::GetFreibetrag35, {8, 56}, false, {8, 44}, {6, 117}},
    {&DGMLSatz::GetNichtZuErfassen, {8, 58}, false, {8, 46}, {2, 117}},
    {&DGMLSatz::GetPflegegeld, {8, 59}, false, {8, 47}, {2, 120}},
    {&DGMLSatz::GetSteuerfrei26, {8, 60}, false, {8, 48}, {3, 38}},
    // Fields a layout lacks read 0, so an older slip on this form shows 0 there.
    {&DGMLSatz::GetAllgBeitragsgrundlage, {}, false, {}, {2, 47}},
    {&DGMLSatz::GetMVGrundlage, {}, false, {}, {2, 51}},
    {&DGMLSatz::GetMVBetrag, {}, false, {}, {2, 52}},
};

}  // namespace

CDGML16View::CDGML16View(QWidget* parent) : CL16SpreadView(parent) {
    setObjectName(QStringLiteral("CDGML16View"));
    setFocusPolicy(Qt::StrongFocus);
}

void CDGML16View::ShowLohnzettel(CDGMIO& io, std::int32_t number) {
    WaitCursor wait;
    const DGMISatz* employer = io.FindISatz(EmployerOf(number));
    if (employer == nullptr) return;
    const auto slip = std::find_if(io.m_LSaetze.begin(), io.m_LSaetze.end(),
                                   [number](const DGMLSatz& l) { return l.m_nNummer == number; });
    // The tree offers only existing slips; a stale number leaves the form as it is.
    if (slip == io.m_LSaetze.end()) return;

    CFPSpreadBaseWnd& g = grid();
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    const int year = employer->GetJahr();
    if (year != m_nLayoutJahr) {
        LayoutForm(year);
        m_nLayoutJahr = year;
    }
    if (m_nLayoutJahr < kForm2002) {
        FillHeader2001(*employer, *slip);
        FillAmounts2001(*slip);
    } else if (m_nLayoutJahr == kForm2002) {
        FillHeader2002(*employer, *slip);
        FillAmounts2002(*slip);
    } else {
        FillHeader2003(*employer, *slip);
        FillAmounts2003(*slip);
    }
    g.setUpdatesLocked(wasLocked);
}

void CDGML16View::PrintForm() {
    PrintCommand print;
    CL16SpreadView::PrintForm();
}

bool CDGML16View::OnCommand(int command) {
    switch (command) {
    case cmd::Print: PrintForm(); return true;
    case cmd::Help: platform::ui::openApplicationHelp(kHelpTopic); return true;
    default: return CL16SpreadView::OnCommand(command);
    }
}

bool CDGML16View::IsCommandEnabled(int command) const {
    return command == cmd::Print || command == cmd::Help || CL16SpreadView::IsCommandEnabled(command);
}

std::string CDGML16View::InsertPunkt(std::string text) {
    text.insert(std::min<std::size_t>(2, text.size()), 1, '.');
    return text;
}

std::string CDGML16View::FormatDatumYYYYMMDD(const std::string& text, char separator) {
    const std::string day = text.size() >= 2 ? text.substr(text.size() - 2) : text;
    const std::string month = text.size() > 4 ? text.substr(4, 2) : std::string{};
    return day + separator + month + separator + text.substr(0, 4);
}

std::string CDGML16View::SozialeStellungText(int code, int sex) {
    struct Status {
        const char* male;
        const char* female;
    };
    static constexpr Status kTexts[] = {
        {"Lehrling", "Lehrling"},
        {"Arbeiter", "Arbeiterin"},
        {"Angestellter", "Angestellte"},
        {"Beamter", "Beamtin"},
        {"Vertragsbediensteter", "Vertragsbedienstete"},
        {"ASVG-Pensionist", "ASVG-Pensionistin"},
        {"Beamter i.R.", "Beamtin i.R."},
        {"sonstiger Pensionist", "sonstige Pensionistin"},
    };
    if (code < 1 || code > static_cast<int>(std::size(kTexts))) return "Sonstige / unbekannt";
    const Status& s = kTexts[code - 1];
    return sex == 1 ? s.male : s.female;
}

void CDGML16View::FillHeader2001(const DGMISatz& employer, const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    g.setValue(1, 1, Period("Lohnzettel für den Zeitraum vom %s bis %s.%i", slip));
    g.setInteger(5, 4, slip.GetFinanzamtNr());
    g.setInteger(8, 4, slip.GetSteuerNr());
    g.setValue(1, 4, slip.GetName());
    g.setValue(1, 5, slip.GetNameZeile2());
    g.setValue(1, 6, slip.GetAdresse());
    g.setValue(1, 7, Place(slip));
    g.setInteger(5, 7, NumberOf(slip.GetSozialeStellung()));
    g.setValue(8, 7, InsuranceNumber(slip));
    g.setValue(8, 8, NumberOf(slip.GetAVAB()) != 0 ? "J" : "N");
    if (slip.GetAVAB() == "1") g.setValue(8, 9, PartnerInsuranceNumber(slip));
    g.setValue(8, 10, NumberOf(slip.GetAEAB()) != 0 ? "J" : "N");
    g.setValue(1, 64, employer.GetName());
    g.setValue(1, 65, employer.GetOrt());
    g.setValue(6, 62, FormatDatumYYYYMMDD(employer.GetAusstellungsdatum(), '.'));
}

void CDGML16View::FillPersonRows(const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    g.setInteger(5, 4, slip.GetFinanzamtNr());
    g.setInteger(8, 4, slip.GetSteuerNr());
    g.setValue(1, 6, slip.GetName());
    g.setValue(1, 7, slip.GetNameZeile2());
    g.setValue(1, 8, slip.GetAdresse());
    g.setValue(1, 9, Place(slip));
    g.setInteger(5, 6, NumberOf(slip.GetSozialeStellung()));
    g.setValue(8, 6, InsuranceNumber(slip));
    g.setValue(4, 7, slip.GetGeschlecht() == "1" ? "Männlich" : "Weiblich");
    g.setValue(8, 8, NumberOf(slip.GetAVAB()) == 1 ? "J" : "N");
    g.setValue(8, 10, NumberOf(slip.GetAEAB()) == 1 ? "J" : "N");
    if (slip.GetAVAB() == "1") g.setValue(8, 9, PartnerInsuranceNumber(slip));
}

void CDGML16View::FillHeader2002(const DGMISatz& employer, const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    g.setValue(1, 1, "Lohnzettel für den Zeitraum vom");
    g.setValue(1, 3, Period("%s bis %s.%i", slip));
    FillPersonRows(slip);
    g.setValue(1, 53, employer.GetName());
    g.setValue(1, 54, employer.GetOrt());
    g.setValue(6, 51, FormatDatumYYYYMMDD(employer.GetAusstellungsdatum(), '.'));
}

void CDGML16View::FillHeader2003(const DGMISatz& employer, const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    g.setValue(1, 1, "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum");
    g.setValue(1, 3, Period("vom %s bis %s.%i", slip));
    FillPersonRows(slip);
    g.setValue(1, 45, SozialeStellungText(NumberOf(slip.GetSozialeStellung()), NumberOf(slip.GetGeschlecht())));
    g.setValue(5, 45, NumberOf(slip.GetGeringfuegig()) == 1 ? "geringfügig beschäftigt" : " ");
    g.setValue(1, 57, employer.GetName());
    g.setValue(1, 58, employer.GetOrt());
    g.setValue(5, 53, "Ausstellungsdatum:");
    g.setValue(7, 53, FormatDatumYYYYMMDD(employer.GetAusstellungsdatum(), '.'));
    g.setValue(1, 67, slip.GetName());
    g.setValue(8, 67, InsuranceNumber(slip));
}

void CDGML16View::FillAmounts2001(const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    for (const AmountCells& a : kAmounts) {
        if (a.form2001.column == 0) continue;
        const double value = (slip.*a.get)();
        if (a.decimals2001) g.setNumber(a.form2001.column, a.form2001.row, value);
        else g.setInteger(a.form2001.column, a.form2001.row, static_cast<long long>(std::trunc(value)));
    }
}

void CDGML16View::FillAmounts2002(const DGMLSatz& slip) {
    for (const AmountCells& a : kAmounts) {
        if (a.form2002.column != 0) grid().setNumber(a.form2002.column, a.form2002.row, (slip.*a.get)());
    }
}

void CDGML16View::FillAmounts2003(const DGMLSatz& slip) {
    for (const AmountCells& a : kAmounts) {
        if (a.form2003.column != 0) grid().setNumber(a.form2003.column, a.form2003.row, (slip.*a.get)());
    }
    grid().setValue(1, 120, "Pflegegeld von " + slip.GetPflegegeldVon() + " bis " + slip.GetPflegegeldBis());
}

QMenu* CDGML16View::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto entry = [this, menu](const char* text, int id) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { RunFrameCommand(id); });
    };
    entry("Kopieren...", cmd::Copy);
    entry("Speichern", cmd::Save);
    menu->addSeparator();
    entry("Drucken", cmd::Print);
    return menu;
}

void CDGML16View::RunFrameCommand(int id) {
    // The main window routes the entries: copy and save to the module, print back to this form.
    auto* frame = qobject_cast<CMainFrame*>(window());
    if (QAction* command = frame != nullptr ? frame->GetCommand(id) : nullptr) command->trigger();
}

void CDGML16View::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    menu->exec(at);
    delete menu;
}

void CDGML16View::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnCommand(cmd::Help);
        return;
    }
    CL16SpreadView::keyPressEvent(event);
}

DGMSlipFormClass DGML16ViewClass() {
    return [](QWidget* parent) -> QWidget* { return new CDGML16View(parent); };
}
