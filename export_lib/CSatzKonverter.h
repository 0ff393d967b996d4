#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export_lib/CFeldbeschreibung.h"
#include "export_lib/ConverterMessageBox.h"
#include "export_lib/ErrorLogViewer.h"

namespace quembra {

// Turns every line of a delimited input file into one output record laid out by `Fields`,
// fixed-width or with a separator after each value. Rejected records go to an error log beside
// the output. One object serves one export call, or one export dialog for as long as it is
// open; `Fields` may be reloaded between two conversions. All text is Windows-1252 bytes.
class CSatzKonverter {
public:
    // Every field up to this width is written exactly; a description with a wider one is
    // refused before anything is written.
    static constexpr int MaxFeldLaenge = kMaxFeldLaenge;

    CSatzKonverter(ConverterMessageBox& messages, ErrorLogViewer& logViewer);

    void SetInputPath(const std::filesystem::path& path) { InputPath = path; }
    void SetOutputPath(const std::filesystem::path& path) { OutputPath = path; }

    // One conversion over the whole input. limit > 0 stops once `RecordsRead` reaches it.
    // append 0 creates the output and restarts the counters, 1 appends and counts on.
    // messageMode: 0 or less no closing message, 2 the counts with OK, other a Yes/No question
    // whether to show the written records. Returns 0 when a file could not be opened or the
    // user chose to see the error log, or when output or log could not be written (both then
    // stay as they were); else 1, or the closing box's answer.
    int Convert(int limit, int append, int messageMode);
    int ConvertFromDialog(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath);

    // The steps of a conversion, public so that each can be checked on its own. A std::nullopt
    // result rejects the record: `Errors` holds the codes of a failed number check, `Failure`
    // the code and value of any other failure.
    int OpenFiles(int append);
    int ConvertRecord(std::string_view line);
    std::optional<std::string> FormatField(std::string_view value, int length, bool isNumber, int decimals,
                                           char decimalChar);
    int CheckNumber(std::string_view value, int length, int decimals, char decimalChar);
    std::optional<std::string> ComputeValue(std::string_view value, const CFeldbeschreibung& d);
    static std::optional<double> RoundToPlaces(double x, int places);
    std::optional<std::string> ComputeSum(std::string_view line, const CFeldbeschreibung& d);
    std::optional<std::string> BuildConstant(std::string_view line, const CFeldbeschreibung& d);
    static std::string TransliterateUmlauts(std::string_view text);
    void LogError(int fieldNo, int code, std::string_view value);

    // `OutputPath` with its extension replaced by "err", appended when it has none.
    static std::filesystem::path LogPathFor(const std::filesystem::path& outputPath);

    const std::filesystem::path& GetLogPath() const { return LogPath; }
    int GetRecordsRead() const { return RecordsRead; }
    int GetRecordsWritten() const { return RecordsWritten; }
    bool GetErrorsLogged() const { return ErrorsLogged; }
    const std::vector<std::uint16_t>& GetErrors() const { return Errors; }

    struct FieldFailure {
        int code = 0;
        std::string value;
    };
    const FieldFailure& GetFailure() const { return Failure; }

    // Options, set by the caller before `Convert`.
    char InputDecimal = ',';
    char OutputDecimal = ' ';  // a blank: no decimal character in the output
    char InputSeparator = ';';
    char OutputSeparator = ';';
    std::int32_t VariableLength = 0;
    std::int32_t ConvertUmlauts = 1;
    std::int32_t UpperCase = 1;
    std::vector<CFeldbeschreibung> Fields;

private:
    std::optional<std::string_view> Column(std::string_view line, std::int32_t feldNr) const;
    const CFeldbeschreibung* Referenced(std::int32_t n) const;
    // A number printed with six decimals and "." as point, with `InputDecimal` for the point and
    // cut to `dez` decimals (none for 0 or less); empty when it has no point or starts with it.
    std::string CutPrinted(std::string printed, std::int32_t dez) const;
    std::nullopt_t Reject(int code, std::string_view value);
    void CloseFiles();
    // Replaces log and output with what this conversion built; reports a failure and returns 0.
    int WriteFiles();
    int Ask(const std::string& text, unsigned style);

    ConverterMessageBox& Messages;
    ErrorLogViewer& LogViewer;

    std::filesystem::path InputPath;
    std::filesystem::path OutputPath;
    std::filesystem::path LogPath;
    std::int32_t LineCount = 0;
    std::vector<std::uint16_t> Errors;
    FieldFailure Failure;
    std::ifstream InputFile;
    std::string OutputText;
    std::string LogText;
    bool ErrorsLogged = false;
    std::int32_t RecordsRead = 0;
    std::int32_t RecordsWritten = 0;
};

}  // namespace quembra
