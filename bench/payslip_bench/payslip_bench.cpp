// Figures for printing a month's payslips: 1,000 computed employees, their payslips printed as the
// print-all command prints them (one job, one PDF file) through the print function, the report
// engine and the shipped layout, with a client database for the texts and recalculation rows.
// Beside them the floor: QPdfWriter and QPainter drawing the same text lines on the same number of
// pages, without the engine. Counted in pages per second; the ratio says how far the payslips are
// from the floor.
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CTextRs.h"
#include "payroll_app/reports/CLLPrint.h"
#include "platform/report/RecordingReportJob.h"
#include "platform/testing/PdfInspection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfPrintTarget.h"
#include "platform/ui/PrintTarget.h"
#include "shared/NumericHelpers.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench_support::Seconds;
using bench_support::TempDir;

constexpr int kEmployees = 1000;
constexpr int kYear = 2018;
constexpr int kMonth = 6;

// June with holiday pay for everyone, overtime for every fifth employee, two bonus lines for
// every third and two other deductions for every seventh: payslips of 12 to 25 rows.
CTarvCalc Month(int n) {
    CTarvCalc c(&calc_test::Wien());
    c.AdrId = n + 1;
    c.SetAbrechnungsjahr(kYear);
    c.SetAbrechnungsmonat(kMonth);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(DaysOfMonth(kMonth, kYear));
    c.Kilometer = -1;
    c.SetBezug(1800 + (n % 200) * 15.5);
    c.SZFixTab00 = 2 * c.Bezug;
    c.SZVarTab000 = c.Bezug;
    c.MVKasse = 1;
    c.MVAbTag = 1;
    c.MVAbMonat = 1;
    c.MVAbJahr = 2010;
    if (n % 5 == 0) {
        c.Ueberstunden50 = 8;
        c.Ueberstundenfrei = 4;
        c.Ueberstundenfreiproc = 50;
    }
    if (n % 3 == 0) {
        c.SetLohnart(1, 0, 120);
        c.SetLohnart(1, 1, 80.5);
    }
    if (n % 7 == 0) {
        c.SetSonstAbzug(0, 150);
        c.SetSonstAbzug(1, 42.3);
    }
    c.CalcMonat();
    return c;
}

ReportEmployee Employee(int n) {
    const std::string number = std::to_string(n + 1);
    return {n + 1, "", "Mitarbeiter " + number, "Vorname", "Hauptstraße " + number, "1010", "Wien",
            std::to_string(1000 + n % 9000) + " 010180", 0, 0};
}

// One printed page as text: the header and employee lines, then the cells of its rows.
struct PageText {
    std::vector<std::string> lines;
    std::vector<std::vector<std::string>> rows;
};

// The pages of a recorded payslip job: a page frame with rows after it starts a page.
void CollectPages(const platform::report::RecordingReportJob& job, std::vector<PageText>& pages) {
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> fields;
    bool framePending = false;
    const auto frameLines = [&values] {
        return std::vector<std::string>{
            values["Titel"],
            values["Firmenname"] + ", " + values["FirmenOrt"],
            values["Abrechnungszeitraum"] + "    Druckdatum: " + values["Druckdatum"] + "    Benutzer: " + values["Username"],
            values["ATitel"] + " " + values["Name1"] + " " + values["Name2"],
            values["Strasse"],
            values["Plz"] + " " + values["Ort"],
            "SV-Nummer: " + values["SVNummer"] + "    SV-Symbol: " + values["SVSymbol"] +
                "    Alleinverdiener: " + values["Alleinverdiener"]};
    };
    for (const std::string& call : job.calls) {
        const std::size_t eq = call.find('=');
        if (call.rfind("DefineVariable ", 0) == 0) {
            values[call.substr(15, eq - 15)] = call.substr(eq + 1);
        } else if (call.rfind("DefineField ", 0) == 0) {
            fields[call.substr(12, eq - 12)] = call.substr(eq + 1);
        } else if (call == "Print") {
            framePending = true;
        } else if (call == "PrintFields") {
            if (framePending) {
                pages.push_back({frameLines(), {}});
                framePending = false;
            }
            pages.back().rows.push_back({fields["BemCol1"], fields["BemCol2"], fields["BemCol3"], fields["BemCol4"]});
        }
    }
}

// The floor: the same pages drawn straight through QPainter, one drawText per line and per cell.
void DrawFloor(const fs::path& file, const std::vector<PageText>& pages) {
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    QFont font("Liberation Sans");
    font.setPointSizeF(9);
    painter.setFont(font);
    const double dpi = writer.logicalDpiY();
    const double lineHeight = QFontMetricsF(font, &writer).height() + 0.8 * dpi / 25.4;
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(writer.logicalDpiX()).size());
    const double amountWidth = 30 * dpi / 25.4;
    const double labelWidth = area.width() - 3 * amountWidth;
    const char* const captions[] = {"Bezeichnung", "Basis", "Betrag", "Summe"};
    bool first = true;
    for (const PageText& page : pages) {
        if (!first) writer.newPage();
        first = false;
        double y = 0;
        for (const std::string& line : page.lines) {
            painter.drawText(QRectF(0, y, area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(line));
            y += lineHeight;
        }
        const auto cells = [&](const auto& texts) {
            double x = 0;
            for (int c = 0; c < 4; ++c) {
                const double w = c == 0 ? labelWidth : amountWidth;
                painter.drawText(QRectF(x, y, w, lineHeight),
                                 (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, QString::fromStdString(texts[c]));
                x += w;
            }
            y += lineHeight;
        };
        cells(std::vector<std::string>(std::begin(captions), std::end(captions)));
        for (const std::vector<std::string>& row : page.rows) cells(row);
    }
}

// A client database as g_Db with the tables the payslip reads: the default texts, no
// recalculation rows.
class ClientDatabase {
public:
    explicit ClientDatabase(const fs::path& file) {
        if (!g_Db.Open(file)) throw std::runtime_error("cannot open " + file.string());
        CTextRs texte(g_Db);
        CAufRs aufrollung(g_Db);
        if (!texte.CheckTable() || !aufrollung.CheckTable()) throw std::runtime_error("table check failed");
    }
    ~ClientDatabase() { g_Db.Close(false); }
};

void BM_PayslipsOfAMonthToPdf(benchmark::State& state) {
    platform::ui::ScriptedMessages messages;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    g_strVorlagenDir = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "vorlagen").string();
    std::memset(&g_CurrentMandant, 0, sizeof g_CurrentMandant);
    std::strcpy(g_CurrentMandant.Name1, "Moser Bau GmbH");
    std::strcpy(g_CurrentMandant.Ort, "Linz");
    std::strcpy(g_CurrentMandant.User, "Huber");

    for (auto _ : state) {
        state.PauseTiming();
        TempDir folder;
        ClientDatabase client(folder.path() / "Tarv001.mdb");
        std::vector<CTarvCalc> months;
        std::vector<ReportEmployee> employees;
        for (int n = 0; n < kEmployees; ++n) {
            months.push_back(Month(n));
            employees.push_back(Employee(n));
        }

        // The payslips of the month one after the other, as the print-all command hands them over.
        const auto payslips = [&months, &employees] {
            return [&months, &employees, n = 0](CTarvCalc& calc, ReportEmployee& employee) mutable {
                if (n == kEmployees) return false;
                calc = months[n];
                employee = employees[n++];
                return true;
            };
        };

        // The rows alone, through a recording job: what the report builds before the engine paints.
        std::vector<PageText> pages;
        std::vector<platform::report::RecordingReportJob> jobs;
        const auto t0build = Clock::now();
        PrintPayslipRun(nullptr, 1, payslips(), [&jobs] {
            struct Kept : platform::report::RecordingReportJob {
                explicit Kept(std::vector<platform::report::RecordingReportJob>& j) : jobs(j) {}
                ~Kept() override { jobs.push_back(*this); }
                std::vector<platform::report::RecordingReportJob>& jobs;
            };
            return std::unique_ptr<platform::report::ReportJob>(std::make_unique<Kept>(jobs));
        });
        const Clock::duration build = Clock::now() - t0build;
        for (const auto& job : jobs) CollectPages(job, pages);
        long rows = 0;
        for (const PageText& page : pages) rows += static_cast<long>(page.rows.size());

        // The payslips as the print-all command prints them: one job, one output for the month.
        const fs::path pdf = folder.path() / "abrechnungen.pdf";
        const auto t0 = Clock::now();
        {
            platform::ui::PdfPrintTarget target(pdf);
            if (PrintPayslipRun(nullptr, 1, payslips()) != kEmployees) {
                state.SkipWithError("the payslips were not printed");
                return;
            }
        }
        const Clock::duration print = Clock::now() - t0;

        const fs::path floorPdf = folder.path() / "floor.pdf";
        const auto t1 = Clock::now();
        DrawFloor(floorPdf, pages);
        const Clock::duration floor = Clock::now() - t1;

        if (!messages.texts().empty()) {
            state.SkipWithError(("a message was shown: " + messages.texts().front()).c_str());
            return;
        }
        const double pdfPages = std::stod("0" + pdfInfo(pdf, "Pages"));
        if (pdfPages != static_cast<double>(pages.size()) || std::stod("0" + pdfInfo(floorPdf, "Pages")) != pdfPages) {
            state.SkipWithError("the payslips and the floor differ in pages");
            return;
        }

        state.SetIterationTime(Seconds(print));
        state.counters["employees"] = kEmployees;
        state.counters["pages"] = pdfPages;
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["pages_per_s"] = pdfPages / Seconds(print);
        state.counters["floor_pages_per_s"] = pdfPages / Seconds(floor);
        state.counters["print_vs_floor"] = Seconds(print) / Seconds(floor);
        state.counters["build_payslips_per_s"] = kEmployees / Seconds(build);
        state.counters["pdf_kB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
        state.counters["floor_pdf_kB"] = static_cast<double>(fs::file_size(floorPdf)) / 1024.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PayslipsOfAMonthToPdf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
