/*
 * Writes the employee and employer lines as two temporary delimited files, lets Quembra turn them
 * into fixed-width record files, and joins those into one report. Run drives the order: write,
 * convert step by step, join in memory, store, clean up. A failure ends the chain, so an existing
 * report is replaced only when the new one is complete. The job carries the year, the folders and
 * the wanted blocks that the stages read.
 */
#include "payroll_app/wage_slips/DGMExportAssembly.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "export_lib/Quembra.h"
#include "platform/text/ExportTexts.h"
#include "platform/ui/FileReplace.h"
#include "platform/ui/MessageBox.h"

namespace fs = std::filesystem;
using platform::ui::showMessage;

namespace {

constexpr int kFondsAbJahr = 2007;
constexpr int kFinanzVorlaufAbJahr = 2004;   // the tax-office block's leading record
constexpr int kFinanzNachlaufAbJahr = 2003;  // and its closing record

// A ';', CR or LF would split or end the line: the converter would take one field for the next.
// Cleaned out of the field as the file holds it, so that nothing made one after.
std::string Clean(const std::string& text) { return platform::exportField(text, platform::CodePage::Windows1252, ";"); }

// The format must take exactly one long; the result is cut at 31 characters.
std::string Fmt(const char* format, long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Nullopt when the file cannot be opened, no lines when it is empty. It is read in binary, so a CR
// before the line feed is still there and is cut off here. A closing line feed adds no empty line,
// and a last line without one is still returned.
std::optional<std::vector<std::string>> ReadLines(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void ShowFileError(const fs::path& path) {
    showMessage("Die Datei:\n" + path.string() + "\nkonnte nicht geöffnet werden.", platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
}

// If the size cannot be read, file_size returns its largest value, so the file counts as non-empty
// and its conversion as rejected.
bool NonEmptyFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0;
}

}  // namespace

// Fields count by position: an empty one still leaves its semicolon.
std::string DGMExportAssembly::EmployerLine(const DGMExportEmployer& e, const std::string& title, int year,
                                            int listed, int written, int records) {
    const std::string fields[] = {
        e.stelleFinanzamtnummer, e.stelleSteuernummer, e.stelleDVR, e.finanzamtnummer, e.steuernummer, e.dvr,
        e.uebermittlungsdatum,   e.name,               title,     e.strasse,         e.plz,          e.ort,
        std::to_string(listed),  std::to_string(written), Fmt("%04ld", year), e.svLeitzahl, e.heute, e.telefon,
        std::to_string(records),
    };
    std::string line;
    for (const std::string& field : fields) line += Clean(field) + ";";
    return line;
}

// Mandant 7 in 2018 gives L0072018.ASC.
std::string DGMExportAssembly::ReportName(long mandant, int year) {
    return Fmt("L%03ld", mandant) + Fmt("%04ld", year) + ".ASC";
}

std::string DGMExportAssembly::EmployerFileName(int year) { return Fmt("LI%04ld.TMP", year); }

std::string DGMExportAssembly::LogName(std::string_view recordFile) {
    const std::string name(recordFile);
    return fs::path(name).replace_extension("err").string();
}

std::string DGMExportAssembly::UnknownLayoutText(int year) {
    return "Für das Jahr " + std::to_string(year) +
           " kennt Tarvenza den Satzaufbau der Dienstgebermeldung (Lohnzettel L16, Beitragsgrundlagen und "
           "Vorsorgekasse) nicht; der letzte bekannte ist der des Jahres " +
           std::to_string(kDGMLastLayoutYear) + ".\nEs wurde keine Datei erstellt.";
}

bool DGMExportAssembly::Run(std::string_view employeeBytes, const std::string& employerLine) {
    if (!KnowsLayout(job_.year)) {
        showMessage(UnknownLayoutText(job_.year), platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
        return false;
    }
    const fs::path employees = In(DGMExportRecords::FileName(job_.year));
    const fs::path employer = In(EmployerFileName(job_.year));
    // The employee bytes are Windows-1252 already and are stored as given; the employer line
    // arrives as UTF-8 without a line end and gets both here.
    for (const auto& [path, bytes] :
         {std::pair{employees, std::string(employeeBytes)},
          std::pair{employer, platform::fromUtf8(employerLine, platform::CodePage::Windows1252) + "\r\n"}}) {
        if (!platform::ui::replaceFileContents(path, bytes)) {
            ShowFileError(path);
            RemoveTemporaryFiles({});
            return false;
        }
    }

    fs::path rejectedLog;
    bool converted = true;
    // The table holds several steps with the same output for different years; Runs picks those of
    // the job's year, at most one for an output.
    for (const DGMConversionStep& step : kDGMConversionSteps) {
        if (Runs(step) && !Convert(step, rejectedLog)) {
            converted = false;
            break;
        }
    }
    if (!rejectedLog.empty()) {
        showMessage("Beim Erstellen der Meldung wurden Datensätze abgewiesen.\nFehlerprotokoll: <" +
                        rejectedLog.string() + ">\nEs wurde keine Datei erstellt.",
                    platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    }

    std::string report;
    bool written = converted && Join(report);
    if (written && !platform::ui::replaceFileContents(ReportPath(), report)) {
        ShowFileError(ReportPath());
        written = false;
    }
    // Runs after success and failure alike; the rejected log stays because the message has just
    // named it.
    RemoveTemporaryFiles(rejectedLog);
    return written;
}

// False when the chain stops: the description file could not be used (Quembra said so) or
// records were rejected (rejectedLog names the log then).
bool DGMExportAssembly::Convert(const DGMConversionStep& step, fs::path& rejectedLog) {
    // The tax-office block includes the provision fund's.
    const bool sv = std::string_view(step.output).starts_with("SV");
    // A block that is not wanted counts as converted, so the chain goes on.
    if (sv ? !job_.lzSV : !job_.lzFinanz) return true;
    const fs::path input =
        In(step.fromEmployees ? DGMExportRecords::FileName(job_.year) : EmployerFileName(job_.year));
    const fs::path output = In(step.output);
    const fs::path description = job_.exportDir / step.description;
    // A result of zero ends the chain with rejectedLog still empty, so Run adds no message of its
    // own.
    if (QmbFileConvert(description.c_str(), input.c_str(), output.c_str(), ';', '.') == 0) return false;
    const fs::path log = In(LogName(step.output));
    if (NonEmptyFile(log)) {
        rejectedLog = log;
        return false;
    }
    return true;
}

bool DGMExportAssembly::Join(std::string& report) {
    report.clear();
    bool ok = true;
    // After the first missing file ok stays false and later calls read nothing, so the user sees
    // one message and Run discards the partial report.
    const auto lines = [&](const char* name) -> std::vector<std::string> {
        if (!ok) return {};
        auto read = ReadLines(In(name));
        if (!read) {
            ShowFileError(In(name));
            ok = false;
            return {};
        }
        return *read;
    };
    // Adds exactly one line: an empty record file leaves a blank one, and lines after the first
    // are ignored.
    const auto first = [&](const char* name) {
        const std::vector<std::string> all = lines(name);
        report += (all.empty() ? std::string() : all.front()) + "\r\n";
    };
    const auto every = [&](const char* name, auto keep) {
        for (const std::string& line : lines(name)) {
            if (keep(line)) report += line + "\r\n";
        }
    };
    const auto all = [](const std::string&) { return true; };

    // The year limits here match the first years in kDGMConversionSteps. A file asked for in a
    // year without its step would be missing and fail the whole join.
    if (job_.lzSV && job_.year >= kDGMSVFromYear) {
        first("SVVASC.TMP");
        every("SVBASC.TMP", all);
        first("SVEASC.TMP");
    }
    if (job_.lzFinanz) {
        if (job_.year >= kFinanzVorlaufAbJahr) first("VASC.TMP");
        first("IASC.TMP");
        // A next-year line carries no record number: its employee record is dropped.
        every("LASC.TMP", [](const std::string& line) { return !line.starts_with("L10000000"); });
        if (job_.year >= kFinanzNachlaufAbJahr) first("EASC.TMP");
        if (job_.year >= kFondsAbJahr) {
            first("ADVASC.TMP");
            // Keeps the lines that begin with 45 or 46, the two marks an employee line can carry
            // in its field 69; a next-year line without a fund part has that field empty.
            every("ADMASC.TMP", [](const std::string& line) { return line.starts_with("45") || line.starts_with("46"); });
            first("ADEASC.TMP");
        }
    }
    return ok;
}

void DGMExportAssembly::RemoveTemporaryFiles(const fs::path& keep) const {
    // Names the outputs and logs of all steps, including those of other years; a file that is not
    // there is no error, as the error code is ignored.
    std::vector<fs::path> own{In(DGMExportRecords::FileName(job_.year)), In(EmployerFileName(job_.year))};
    for (const DGMConversionStep& step : kDGMConversionSteps) {
        own.push_back(In(step.output));
        own.push_back(In(LogName(step.output)));
    }
    for (const fs::path& path : own) {
        std::error_code ignored;
        if (path != keep) fs::remove(path, ignored);
    }
}
