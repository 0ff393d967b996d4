/*
 * Draws one imported wage slip into the cells of a spread grid, using the form that belongs to the
 * employer's billing year. ShowLohnzettel looks up the employer and the slip, has the base lay the
 * form out when the year differs from m_nLayoutJahr, and then runs one header filler and one
 * amount filler chosen by that year. The fillers read m_nLayoutJahr again, so it must be set
 * before they run. Amounts are placed through one table indexed by Form, and header cells that
 * move through HeaderOf; both have to match the cells the base lays out. The remaining code turns
 * slip fields into text and routes commands, keys and the context menu.
 */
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
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "payroll_app/wage_slips/WageSlipHost.h"
#include "platform/ui/Help.h"

namespace {

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair to a
// scope also covers the early returns in ShowLohnzettel.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The forms the base lays out, each with its own cells: before 2002, 2002, 2003-2006 with the
// social-insurance box on page 1, 2007-2012 with that part on a page of its own, 2013-2016 and
// from 2017.
enum Form { kFormA, kForm2002, kFormOldBox, kFormSvPage, kForm2013, kForm2017, kForms };

// Each bound is the first year of its form. kFirstChildren is the exception: it moves one row
// within a form and is not a bound in FormOf.
constexpr int kFirst2002 = 2002;
constexpr int kFirst2003 = 2003;
constexpr int kFirstChildren = 2004;  // the children's row pushes AEAB one row down
constexpr int kFirstSvPage = 2007;
constexpr int kFirst2013 = 2013;
constexpr int kFirst2017 = 2017;

// The tests lean on one another, so the bounds must stay in ascending order. 2006 passes the first
// two tests and stops at kFormOldBox, 2007 gives kFormSvPage, and a year after 2017 stays on
// kForm2017.
Form FormOf(int year) {
    if (year < kFirst2002) return kFormA;
    if (year < kFirst2003) return kForm2002;
    if (year < kFirstSvPage) return kFormOldBox;
    if (year < kFirst2013) return kFormSvPage;
    if (year < kFirst2017) return kForm2013;
    return kForm2017;
}

// The leading decimal number of a field text, 0 without one.
int NumberOf(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

std::string InsuranceNumber(const DGMLSatz& slip) { return slip.GetVersNr() + slip.GetGebDatum(); }
std::string PartnerInsuranceNumber(const DGMLSatz& slip) { return slip.GetPartnerVersNr() + slip.GetPartnerGebDatum(); }
std::string Place(const DGMLSatz& slip) { return slip.GetPLZ() + " " + slip.GetOrt(); }

// The format must take two strings and then an int, in that order. With "0101", "3112" and 2005,
// "vom %s bis %s.%i" becomes "vom 01.01 bis 31.12.2005"; the year comes from the slip, not from
// the employer record.
std::string Period(const char* format, const DGMLSatz& slip) {
    const std::string from = CDGML16View::InsertPunkt(slip.GetVon());
    const std::string to = CDGML16View::InsertPunkt(slip.GetBis());
    // With no buffer and size 0 snprintf writes nothing and returns the length needed, without the
    // terminator. A negative result means an error and leads to an empty text below.
    const int length = std::snprintf(nullptr, 0, format, from.c_str(), to.c_str(), slip.GetJahr());
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    // The extra byte is the string's own terminator, which snprintf overwrites with another zero.
    // Without the + 1 the last character would be cut off.
    std::snprintf(text.data(), text.size() + 1, format, from.c_str(), to.c_str(), slip.GetJahr());
    return text;
}

// Where an amount of the slip stands on each form, beside the label of its Kennzahl as the L16
// view of the program fills it; column 0: the form has no box for it. The 2001 form carries whole
// schilling amounts except in the three wage-tax cells.
struct Cell {
    int column = 0, row = 0;
};
struct AmountCells {
    // Pointer to the slip's getter, so that one loop can read every amount through
    // (slip.*a.get)().
    double (DGMLSatz::*get)() const;
    bool decimals2001;
    // Indexed by Form, so the cells in each table row must follow the order of that enum; a new
    // form needs a new cell in every row.
    Cell at[kForms];  // by Form
    // The slip's field when the layout from 2004 has no place for it: a slip of that layout
    // leaves the cell empty, as 0,00 would be an amount it never stated. (A slip of the layout of
    // 2002 shown on a later form shows 0 in every field it lacks.)
    dgm::LField field = dgm::LField::Count;
};

// Read a row from left to right as the forms follow in time: GetSVGrundlageSZ stands at column 8,
// row 39 in 2002 and at column 2, row 48 from 2003. Just one row names its field; the others keep
// Count and are therefore written as numbers on slips of any layout.
constexpr AmountCells kAmounts[] = {
    {&DGMLSatz::GetKZ210, false, {{8, 12}, {8, 12}, {8, 12}, {8, 12}, {8, 12}, {8, 12}}},
    {&DGMLSatz::GetKZ215, false, {{8, 14}, {8, 13}, {8, 13}, {8, 13}, {8, 13}, {8, 13}}},
    {&DGMLSatz::GetKZ220, false, {{8, 17}, {8, 15}, {8, 15}, {8, 15}, {8, 15}, {8, 15}}},
    {&DGMLSatz::GetSVBeitraege, false, {{4, 20}, {4, 17}, {4, 17}, {4, 17}, {4, 17}, {4, 17}}},
    {&DGMLSatz::GetKZ225, false, {{4, 23}, {4, 19}, {4, 19}, {4, 19}, {4, 19}, {4, 19}}},
    {&DGMLSatz::GetKZ226, false, {{4, 26}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21}}},
    {&DGMLSatz::GetKZ230, false, {{8, 26}, {8, 21}, {8, 21}, {8, 21}, {8, 21}, {8, 21}}},
    // The form from 2017 has no box 240.
    {&DGMLSatz::GetKZ240, false, {{8, 27}, {8, 22}, {8, 22}, {8, 22}, {8, 22}, {}}},
    {&DGMLSatz::GetAuslandstaetigkeit, false, {{4, 31}, {4, 24}, {4, 24}, {4, 24}, {4, 24}, {4, 23}}},
    {&DGMLSatz::GetPendlerpauschale, false, {{4, 32}, {4, 25}, {4, 25}, {4, 25}, {4, 27}, {4, 27}}},
    {&DGMLSatz::GetFreiwilligeBeitraege, false, {{4, 35}, {4, 27}, {4, 27}, {4, 27}, {4, 30}, {4, 31}}},
    {&DGMLSatz::GetKZ243, false, {{8, 35}, {8, 27}, {8, 27}, {8, 27}, {8, 30}, {8, 31}}},
    {&DGMLSatz::GetBezuegeFesteSaetze, false, {{4, 38}, {4, 29}, {4, 29}, {4, 29}, {4, 32}, {4, 33}}},
    {&DGMLSatz::GetSonstigeSteuerfrei, false, {{4, 40}, {4, 30}, {4, 30}, {4, 30}, {4, 33}, {4, 34}}},
    {&DGMLSatz::GetKZ245, false, {{8, 40}, {8, 30}, {8, 30}, {8, 30}, {8, 33}, {8, 34}}},
    {&DGMLSatz::GetLStInsgesamt, true, {{4, 42}, {4, 31}, {4, 31}, {4, 31}, {4, 34}, {4, 35}}},
    {&DGMLSatz::GetLStFesteSaetze, true, {{4, 45}, {4, 33}, {4, 33}, {4, 33}, {4, 36}, {4, 37}}},
    {&DGMLSatz::GetKZ260, true, {{8, 45}, {8, 33}, {8, 33}, {8, 33}, {8, 36}, {8, 37}}},
    {&DGMLSatz::GetSonstigeBezuegeTarif, false, {{8, 48}, {8, 36}, {3, 36}, {3, 36}, {3, 39}, {3, 40}}},
    {&DGMLSatz::GetFreibetrag63, false, {{8, 53}, {8, 41}, {8, 36}, {8, 36}, {8, 39}, {8, 40}}},
    {&DGMLSatz::GetKirchenOEGB, false, {{8, 55}, {8, 43}, {8, 38}, {8, 38}, {8, 41}, {8, 42}}},
    {&DGMLSatz::GetSteuerfrei26, false, {{8, 60}, {8, 48}, {3, 38}, {3, 38}, {3, 41}, {3, 42}}},
    // The pension payer's block.
    {&DGMLSatz::GetNichtZuErfassen, false, {{8, 58}, {8, 46}, {2, 117}, {2, 102}, {3, 48}, {3, 49}}},
    {&DGMLSatz::GetFreibetrag35, false, {{8, 56}, {8, 44}, {6, 117}, {6, 102}, {8, 48}, {8, 49}}},
    {&DGMLSatz::GetPflegegeld, false, {{8, 59}, {8, 47}, {2, 120}, {2, 105}, {3, 50}, {3, 51}}},
    {&DGMLSatz::GetFreibetrag105, false, {{8, 49}, {8, 37}, {6, 120}, {6, 105}, {8, 50}, {8, 51}}},
    // The social-insurance part. Fields a layout lacks read 0, so an older slip shows 0 there.
    {&DGMLSatz::GetSVGrundlageSZ, false, {{8, 51}, {8, 39}, {2, 48}, {2, 62}, {2, 65}, {2, 65}}},
    {&DGMLSatz::GetAllgBeitragsgrundlage, false, {{}, {}, {2, 47}, {2, 61}, {2, 64}, {2, 64}},
     dgm::LField::AllgBeitragsgrundlage},
    {&DGMLSatz::GetMVGrundlage, false, {{}, {}, {2, 51}, {2, 65}, {2, 68}, {2, 68}}},
    {&DGMLSatz::GetMVBetrag, false, {{}, {}, {2, 52}, {2, 66}, {2, 69}, {2, 69}}},
};

// The header cells that move between the forms from 2003. The social-insurance part starts
// three rows lower from 2013; its rows are counted from row 0 of the form from 2007.
struct HeaderCells {
    // The tables below fill this struct by position, so a member added or moved here shifts the
    // values in all four of them.
    Cell soleEarner, partner, singleParent;
    Cell statusText, marginal;
    bool marginalAnswered;  // "geringfügig beschäftigt  J/N" instead of the text or a blank
    // The place is listed before the street, although the street's row lies between the other two
    // from 2007: name 110, street 111, place 112.
    Cell employerName, employerPlace, employerStreet, issuedLabel, issued;
    Cell employeeName, employeeNumber;
    Cell careLabel;  // the care allowance's label, which takes its months
};

// The street cell is empty here, and this is the one table with a cell for issuedLabel. The care
// label shares its row with the amount from GetPflegegeld in kAmounts, here 120; the same holds
// for the other three tables, so the two must move together.
constexpr HeaderCells kHeaderOldBox{{8, 8}, {8, 9}, {8, 11}, {1, 45}, {5, 45}, false, {1, 57}, {1, 58}, {},
                                    {5, 53}, {7, 53}, {1, 67}, {8, 67}, {1, 120}};
constexpr HeaderCells kHeaderSvPage{{8, 8}, {8, 9}, {8, 11}, {1, 59}, {7, 59}, true, {1, 110}, {1, 112}, {1, 111},
                                    {}, {7, 108}, {5, 54}, {8, 54}, {1, 105}};
constexpr HeaderCells kHeader2013{{6, 8}, {8, 11}, {6, 9}, {1, 62}, {7, 62}, true, {1, 114}, {1, 116}, {1, 115},
                                  {}, {7, 112}, {5, 57}, {8, 57}, {1, 50}};
// Differs from kHeader2013 only in the row of the care label, 51 instead of 50.
constexpr HeaderCells kHeader2017{{6, 8}, {8, 11}, {6, 9}, {1, 62}, {7, 62}, true, {1, 114}, {1, 116}, {1, 115},
                                  {}, {7, 112}, {5, 57}, {8, 57}, {1, 51}};

// The default also takes in the forms before 2003, which have no table of their own.
const HeaderCells& HeaderOf(int year) {
    switch (FormOf(year)) {
    case kFormSvPage: return kHeaderSvPage;
    case kForm2013: return kHeader2013;
    case kForm2017: return kHeader2017;
    default: return kHeaderOldBox;
    }
}

}  // namespace

CDGML16View::CDGML16View(QWidget* parent) : CL16SpreadView(parent) {
    setObjectName(QStringLiteral("CDGML16View"));
    // Strong focus lets the view take the keyboard by Tab and by click; without focus
    // keyPressEvent would not see F1.
    setFocusPolicy(Qt::StrongFocus);
}

// Both lookups are finished before the grid is touched, so an unknown employer or slip leaves the
// form shown before unchanged.
void CDGML16View::ShowLohnzettel(CDGMIO& io, std::int32_t number) {
    WaitCursor wait;
    const DGMISatz* employer = io.FindISatz(EmployerOf(number));
    if (employer == nullptr) return;
    const auto slip = std::find_if(io.m_LSaetze.begin(), io.m_LSaetze.end(),
                                   [number](const DGMLSatz& l) { return l.m_nNummer == number; });
    // The tree offers only existing slips; a stale number leaves the form as it is.
    if (slip == io.m_LSaetze.end()) return;

    CFPSpreadBaseWnd& g = grid();
    // The earlier state is put back at the end instead of a plain unlock, so a caller that has
    // already locked the grid keeps its lock.
    const bool wasLocked = g.updatesLocked();
    g.setUpdatesLocked(true);
    const int year = employer->GetJahr();
    // The test is on the year and not on the form: going from 2008 to 2009 lays the form out again
    // although FormOf gives the same result for both.
    if (year != m_nLayoutJahr) {
        LayoutForm(year);
        m_nLayoutJahr = year;
    }
    // The bounds match FormOf: years before 2002 use the schilling fillers, 2002 has its own pair,
    // and all later years share the 2003 pair, which picks its cells by form.
    if (m_nLayoutJahr < kFirst2002) {
        FillHeader2001(*employer, *slip);
        FillAmounts2001(*slip);
    } else if (m_nLayoutJahr == kFirst2002) {
        FillHeader2002(*employer, *slip);
        FillAmounts2002(*slip);
    } else {
        FillHeader2003(*employer, *slip);
        FillAmounts2003(*slip);
    }
    g.setUpdatesLocked(wasLocked);
}

void CDGML16View::PrintForm() {
    // Declared before the base call, so it exists for the whole of the printing and is destroyed
    // after the base returns.
    PrintCommand print;
    CL16SpreadView::PrintForm();
}

// Print and Help are handled here and anything else goes to the base. IsCommandEnabled reports the
// same two as enabled, so a command added here has to be added there as well.
bool CDGML16View::OnCommand(int command) {
    switch (command) {
    case window_cmd::Print: PrintForm(); return true;
    case window_cmd::Help: platform::ui::openApplicationHelp(kHelpTopic); return true;
    default: return CL16SpreadView::OnCommand(command);
    }
}

bool CDGML16View::IsCommandEnabled(int command) const {
    return command == window_cmd::Print || command == window_cmd::Help || CL16SpreadView::IsCommandEnabled(command);
}

// "3112" becomes "31.12". The min keeps the position inside a short text, as insert throws beyond
// the end: "1" gives "1." and an empty text gives ".".
std::string CDGML16View::InsertPunkt(std::string text) {
    text.insert(std::min<std::size_t>(2, text.size()), 1, '.');
    return text;
}

// The day is taken from the end and the year from the front: "20050131" with '.' gives
// "31.01.2005". The size checks keep substr from throwing on short input; an empty text gives just
// the two separators.
std::string CDGML16View::FormatDatumYYYYMMDD(const std::string& text, char separator) {
    const std::string day = text.size() >= 2 ? text.substr(text.size() - 2) : text;
    const std::string month = text.size() > 4 ? text.substr(4, 2) : std::string{};
    return day + separator + month + separator + text.substr(0, 4);
}

// Codes 1 to 8 select a row by code - 1; others, including the 0 that NumberOf returns for a text
// without a number, give the fallback. Code 3 gives "Angestellter" for sex 1 and "Angestellte" for
// any other value.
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

// Writes to fixed cells, as this layout has no table of header cells. Title and period share one
// cell here, while the later forms split them over rows 1 and 3.
void CDGML16View::FillHeader2001(const DGMISatz& employer, const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    g.setValue(1, 1, Period("Lohnzettel für den Zeitraum vom %s bis %s.%i", slip));
    g.setInteger(5, 4, slip.GetFinanzamtNr());
    g.setInteger(8, 4, slip.GetSteuerNr());
    g.setValue(1, 4, slip.GetName());
    g.setValue(1, 5, slip.GetNameZeile2());
    g.setValue(1, 6, slip.GetAdresse());
    g.setValue(1, 7, Place(slip));
    // The field is text in the slip but a number on the form; a text without a leading number
    // shows as 0.
    g.setInteger(5, 7, NumberOf(slip.GetSozialeStellung()));
    g.setValue(8, 7, InsuranceNumber(slip));
    g.setValue(8, 8, NumberOf(slip.GetAVAB()) != 0 ? "J" : "N");
    if (slip.GetAVAB() == "1") g.setValue(8, 9, PartnerInsuranceNumber(slip));
    g.setValue(8, 10, NumberOf(slip.GetAEAB()) != 0 ? "J" : "N");
    g.setValue(1, 64, employer.GetName());
    g.setValue(1, 65, employer.GetOrt());
    g.setValue(6, 62, FormatDatumYYYYMMDD(employer.GetAusstellungsdatum(), '.'));
}

// Serves the 2002 form and all later ones. It relies on m_nLayoutJahr to find the credit rows, so
// the form must have been laid out first.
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
    // From 2003 the credit rows move with the form; the 2002 form has the 2003 form's rows.
    const HeaderCells& h = HeaderOf(std::max(m_nLayoutJahr, kFirst2003));
    // HeaderOf gives 2003 the same table as 2004 to 2006, where this box is in row 11. Without the
    // children's row it stands one row higher, so 2002 and 2003 use row 10.
    const Cell singleParent = m_nLayoutJahr < kFirstChildren ? Cell{8, 10} : h.singleParent;
    g.setValue(h.soleEarner.column, h.soleEarner.row, NumberOf(slip.GetAVAB()) == 1 ? "J" : "N");
    g.setValue(singleParent.column, singleParent.row, NumberOf(slip.GetAEAB()) == 1 ? "J" : "N");
    if (slip.GetAVAB() == "1") g.setValue(h.partner.column, h.partner.row, PartnerInsuranceNumber(slip));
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

// Fills every form from 2003 on. Title, period and person rows stay in place; the rest goes
// through the cells of HeaderOf.
void CDGML16View::FillHeader2003(const DGMISatz& employer, const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    g.setValue(1, 1, "Lohnzettel und Beitragsgrundlagennachweis für den Zeitraum");
    g.setValue(1, 3, Period("vom %s bis %s.%i", slip));
    FillPersonRows(slip);
    const HeaderCells& h = HeaderOf(m_nLayoutJahr);
    // Column 0 marks a cell the form does not have, so one sequence of calls serves all the forms.
    // From 2007, for example, the issuedLabel text is dropped here.
    const auto put = [&g](Cell at, const std::string& text) {
        if (at.column != 0) g.setValue(at.column, at.row, text);
    };
    put(h.statusText, SozialeStellungText(NumberOf(slip.GetSozialeStellung()), NumberOf(slip.GetGeschlecht())));
    const bool marginal = NumberOf(slip.GetGeringfuegig()) == 1;
    // Forms that ask the question get "J" or "N" after the label. On the form of 2003 to 2006 the
    // text appears just for a marginal job; the blank otherwise wipes what the slip before left
    // there.
    put(h.marginal, h.marginalAnswered ? std::string("geringfügig beschäftigt  ") + (marginal ? "J" : "N")
                    : marginal       ? "geringfügig beschäftigt"
                                     : " ");
    put(h.employerName, employer.GetName());
    // The form's footer holds the program's own client until the file's employer replaces it.
    put(h.employerStreet, "");
    put(h.employerPlace, employer.GetOrt());
    put(h.issuedLabel, "Ausstellungsdatum:");
    put(h.issued, FormatDatumYYYYMMDD(employer.GetAusstellungsdatum(), '.'));
    put(h.employeeName, slip.GetName());
    put(h.employeeNumber, InsuranceNumber(slip));
}

// Uses the first cell of each table row. Rows without a box on this form, such as GetMVBetrag, are
// skipped.
void CDGML16View::FillAmounts2001(const DGMLSatz& slip) {
    CFPSpreadBaseWnd& g = grid();
    for (const AmountCells& a : kAmounts) {
        const Cell at = a.at[kFormA];
        if (at.column == 0) continue;
        const double value = (slip.*a.get)();
        // Cuts toward zero instead of rounding: 1234.99 is shown as 1234 and -1234.99 as -1234.
        if (a.decimals2001) g.setNumber(at.column, at.row, value);
        else g.setInteger(at.column, at.row, static_cast<long long>(std::trunc(value)));
    }
}

// Takes the second cell of each table row and writes all amounts with decimals, without the
// whole-number rule of the 2001 form.
void CDGML16View::FillAmounts2002(const DGMLSatz& slip) {
    for (const AmountCells& a : kAmounts) {
        const Cell at = a.at[kForm2002];
        if (at.column != 0) grid().setNumber(at.column, at.row, (slip.*a.get)());
    }
}

void CDGML16View::FillAmounts2003(const DGMLSatz& slip) {
    // Every form from 2003 on: the cells of the form the base laid out for the year.
    const Form form = FormOf(std::max(m_nLayoutJahr, kFirst2003));
    for (const AmountCells& a : kAmounts) {
        // For 2010 the form is kFormSvPage, so GetNichtZuErfassen goes to column 2, row 102.
        const Cell at = a.at[form];
        if (at.column == 0) continue;
        // The test for Count comes first so that LFieldSpot is asked about real fields only. A
        // slip of another layout skips the blank and shows its number.
        if (a.field != dgm::LField::Count && slip.m_nLayout == dgm::kLayout2003 &&
            !dgm::LFieldSpot(slip.m_nLayout, a.field).present()) {
            // Written rather than skipped, because the cell may still hold the amount of the slip
            // shown before.
            grid().setValue(at.column, at.row, "");
        } else {
            grid().setNumber(at.column, at.row, (slip.*a.get)());
        }
    }
    // Rewritten for each slip, since the label itself carries the slip's months.
    const Cell care = HeaderOf(m_nLayoutJahr).careLabel;
    grid().setValue(care.column, care.row,
                    "Pflegegeld von " + slip.GetPflegegeldVon() + " bis " + slip.GetPflegegeldBis());
}

QMenu* CDGML16View::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The inner lambda runs after this helper has returned, so it captures the id by value.
    // Passing this as the context object ends the connection when the view is destroyed.
    const auto entry = [this, menu](const char* text, int id) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { RunFrameCommand(id); });
    };
    entry("Kopieren...", window_cmd::Copy);
    entry("Speichern", window_cmd::Save);
    menu->addSeparator();
    entry("Drucken", window_cmd::Print);
    return menu;
}

// Without a host the entries do nothing, so SetHost must have been called before the menu is of
// use.
void CDGML16View::RunFrameCommand(int id) {
    // The main window routes the entries: copy and save to the module, print back to this form.
    if (m_pHost != nullptr) m_pHost->RunCommand(id);
}

void CDGML16View::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard has no meaningful mouse position, so it appears 5 pixels in
    // from the view's top left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5)) : event->globalPos();
    QMenu* menu = BuildContextMenu(this);
    // exec returns only once the menu is closed. Deleting it then matters because the view is its
    // parent and would otherwise collect one menu per click.
    menu->exec(at);
    delete menu;
}

// F1 is turned into the Help command and goes no further; other keys keep the base's behaviour.
void CDGML16View::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnCommand(window_cmd::Help);
        return;
    }
    CL16SpreadView::keyPressEvent(event);
}

// Returns a factory, not a view. The new view belongs to the parent passed in; without a parent
// the caller has to delete it.
DGMSlipFormClass DGML16ViewClass() {
    return [](QWidget* parent) -> QWidget* { return new CDGML16View(parent); };
}
