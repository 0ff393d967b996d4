#include "payroll_app/payroll_input/BatchRun.h"

#include <tuple>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/payroll_input/EmployeeRow.h"
#include "platform/text/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"

namespace {

constexpr int kKinderAbZeitraum = 200406;
constexpr int kZukunftssicherungAbJahr = 2004;
constexpr int kPvBonusAbJahr = 2017;
constexpr int kBvKasseAbJahr = 2003;

// Takes the record-set layer's error boxes of one store and answers them unseen, so that a
// failing database gives one message at the end of the run instead of one per employee.
class QuietStoreErrors : public platform::ui::MessagePresenter {
public:
    QuietStoreErrors() : m_previous(platform::ui::setMessagePresenter(this)) {}
    ~QuietStoreErrors() override { platform::ui::setMessagePresenter(m_previous); }
    QuietStoreErrors(const QuietStoreErrors&) = delete;
    QuietStoreErrors& operator=(const QuietStoreErrors&) = delete;

    int present(const platform::ui::MessageRequest&) override { return platform::ui::IDNO; }

private:
    platform::ui::MessagePresenter* m_previous;
};

}  // namespace

BatchPeriod BatchPeriodOf(const CTarvCalc& calc) {
    // During a recalculation the calculator holds the past month; the billing month is the one
    // the main window shows and the one to bill.
    if (calc.Aufrollung != 0 && calc.AufrollungAbrJahr > 0 && calc.AufrollungAbrMonat > 0) {
        const int year = calc.AufrollungAbrJahr;
        const int month = calc.AufrollungAbrMonat;
        int lastDay = 31;
        while (lastDay > 28 && !platform::DateTime::isValidDate(year, month, lastDay)) --lastDay;
        return {year, month, lastDay};
    }
    return {calc.Jahr, calc.Monat, calc.Abrbis};
}

bool PassesEmploymentTest(const EmployeeMasterData& e, const BatchPeriod& p) {
    if (e.Ausgetreten != 0 && platform::DateTime::isValidDate(p.year, p.month, p.lastDay)) {
        platform::DateTime exit;  // the zero date until the text gives another
        ParseDateString(exit, e.Austritt);
        if (exit.isValid() && exit < platform::DateTime(p.year, p.month, p.lastDay)) return false;
    }
    if (std::tie(e.EintrittJahr, e.EintrittMonat) < std::tie(p.year, p.month)) return true;
    return e.EintrittJahr == p.year && e.EintrittMonat == p.month && e.EintrittTag == 1;
}

BatchRun::BatchRun(CalculationRecords records, BatchPeriod period, Settings settings)
    : m_records(records), m_period(period), m_settings(settings) {}

void BatchRun::SetProgress(RangeCallback range, StepCallback step) {
    m_range = std::move(range);
    m_step = std::move(step);
}

void BatchRun::SetRange(int lower, int upper) {
    if (m_range) m_range(lower, upper);
}

void BatchRun::Step(const std::string& searchName) {
    if (m_step) m_step(searchName);
}

int BatchRun::EmployeeCount() {
    const long count = m_records.adr.CountRecords(false);
    return count < 0 ? 0 : static_cast<int>(count);
}

int BatchRun::StoredMonths() {
    int stored = 0;
    for (bool more = m_records.adr.MoveFirstRecord(false); more; more = m_records.adr.MoveNextRecord(false)) {
        if (m_records.erg.FindPeriod(m_records.adr.Id, m_period.year, m_period.month, false)) ++stored;
    }
    return stored;
}

void BatchRun::RunEmployees(bool all) {
    const int count = EmployeeCount();
    SetRange(0, count == 0 ? 10 : count);
    CAdrRs& adr = m_records.adr;
    for (bool more = adr.MoveFirstRecord(false); more; more = adr.MoveNextRecord(false)) {
        const std::string name = adr.Suchname;
        Step(name);
        if (!all && m_records.erg.FindPeriod(adr.Id, m_period.year, m_period.month, false)) continue;
        const EmployeeMasterData employee = EmployeeRowOf(adr);
        if (PassesEmploymentTest(employee, m_period)) ComputeAndStore(employee, name);
    }
}

void BatchRun::RunSingle(const std::string& searchName) {
    SetRange(0, 1);
    CAdrRs& adr = m_records.adr;
    for (bool more = adr.MoveFirstRecord(false); more; more = adr.MoveNextRecord(false)) {
        if (adr.Suchname != searchName) continue;
        Step(searchName);
        const EmployeeMasterData employee = EmployeeRowOf(adr);
        if (PassesEmploymentTest(employee, m_period)) ComputeAndStore(employee, searchName);
        return;
    }
}

void BatchRun::ComputeAndStore(const EmployeeMasterData& e, const std::string& searchName) {
    // A calculator of its own, with the program's settings through the default environment.
    CTarvCalc c;
    c.SetAbrechnungsjahr(m_period.year);
    c.SetAbrechnungsmonat(m_period.month);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(m_period.lastDay);
    c.Reset();
    c.AdrId = static_cast<std::int32_t>(e.Id);

    // The inputs as the page sets them for a freshly chosen employee.
    PageInputs in = InputsFromMasterData(e, m_settings.neuFoeg, m_period.year);
    if (in.svSymbol == 30) in.svSymbol = 10;
    in.fromDay = 1;
    in.toDay = m_period.lastDay;
    in.uBahn = m_settings.uBahn;
    if ((e.Alleinerzieher != 0 || e.Alleinverdiener != 0) && c.ParamZeitraum > kKinderAbZeitraum) in.kinder = e.Kinder;
    in.zukunftssicherung = m_period.year >= kZukunftssicherungAbJahr ? e.Zukunftsicherungsbetrag : 0;
    if (m_period.year < kPvBonusAbJahr || c.IsMitAnsprAlterspension(in.svSymbol) == 0) in.pvBonus = false;
    const FundChoice funds = ConstructionWorkerRule(in.svSymbol, &e, c, {in.buak, in.bvKasse});
    in.buak = funds.buak;
    in.bvKasse = funds.bvKasse && m_period.year >= kBvKasseAbJahr;

    ApplyMasterDataToCalc(e, true, c);
    CTarvCalc annual(c);  // WriteInputs fills the annual calculator too; the run has none
    WriteInputs(in, &e, c, annual);
    ApplyECardFee(e, c);
    c.CalcMonat();

    // As the page saves: the rule period the month was computed under, then the rows.
    c.CalcParamZeitraum();
    c.Svmatrix = c.ParamZeitraum;
    bool stored = false;
    {
        QuietStoreErrors quiet;
        stored = StoreCalculation(c.AdrId, c, m_records);
    }
    if (stored) {
        ++m_nStored;
    } else {
        m_failed.push_back(searchName);
    }
}

std::string BatchFailureMessage(const std::vector<std::string>& failed) {
    if (failed.empty()) return {};
    std::string text = "Die Abrechnung folgender Dienstnehmer konnte nicht gespeichert werden:";
    for (const std::string& name : failed) text += "\n" + name;
    return text;
}
