// Feeds arbitrary bytes to the field-description loader, the editor's reader and writer, and
// the record converter. The input is a field-description file, one NUL byte, and the input file
// to convert (no NUL: all of it is the description file and the input is empty). The editor
// must read as many rows as the loader reads descriptions, with the same numbers, and read back
// what it wrote. Each input is then converted twice in a temporary folder of its own: fixed
// length with both text options, then appended in variable field length with an output decimal
// character. Rejected records and refused files are ordinary outcomes; a crash, a sanitizer
// report or a broken agreement is a finding.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "export_lib/CSatzKonverter.h"
#include "export_lib/DescriptionRows.h"
#include "export_lib/LoadFeldbeschreibungen.h"

namespace {

namespace fs = std::filesystem;

// Answers Yes to every question, so the error-log branch runs too.
class SilentUi : public quembra::ConverterMessageBox, public quembra::ErrorLogViewer {
public:
    int show(const std::string&, const std::string&, unsigned style) override {
        return (style & 0xF) == YesNo ? AnswerYes : AnswerOk;
    }
    void showErrorLog(const fs::path&) override {}
};

// The converter replaces its files through a synced temporary file, some four syncs per input:
// on a disk they bound the whole run, in memory they cost nothing. /dev/shm where the machine
// has one, else the temporary folder.
fs::path WorkBase() {
    static const fs::path base = [] {
        const fs::path shm = "/dev/shm";
        std::error_code ec;
        if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0) return shm;
        return fs::temp_directory_path();
    }();
    return base;
}

// A folder for one input, removed with its files afterwards. Fresh files also spare ext4 the
// flush it makes when a file is truncated and written again.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (WorkBase() / "fuzz_quembra_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    fs::path write(std::string_view name, std::string_view bytes) const {
        const fs::path file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

// The editor's rows agree with the loader's descriptions, and survive being written and read.
void checkEditorRows(std::string_view bytes, const std::vector<quembra::CFeldbeschreibung>& fields) {
    using namespace quembra;
    const std::vector<DescriptionRow> rows = ParseDescriptionRows(bytes);
    if (rows.size() != fields.size()) std::abort();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CFeldbeschreibung& d = fields[i];
        const bool offered = d.Typ >= 0 && d.Typ < static_cast<std::int32_t>(kKindTexts.size());
        if (rows[i].kind != (offered ? d.Typ : 0)) std::abort();
        if (rows[i].text[ColFeldNr] != std::to_string(d.FeldNr) || rows[i].text[ColLaenge] != std::to_string(d.Laenge) ||
            rows[i].text[ColDez] != std::to_string(d.Dez)) {
            std::abort();
        }
    }
    const std::vector<DescriptionRow> again = ParseDescriptionRows(WriteDescriptionRows(rows));
    if (again.size() != rows.size()) std::abort();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t c = 0; c < DescriptionColumnCount; ++c) {
            // An operand at the edge of the double range may print as a neighbour of itself.
            if (c != ColBerWert && again[i].text[c] != rows[i].text[c]) std::abort();
        }
        if (again[i].kind != rows[i].kind) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view descriptions = bytes.substr(0, split);
    const std::string_view input = split == std::string_view::npos ? std::string_view{} : bytes.substr(split + 1);

    const WorkFolder folder;
    SilentUi ui;
    quembra::CSatzKonverter k(ui, ui);
    if (!quembra::LoadFeldbeschreibungen(folder.write("fields.dgm", descriptions), k.Fields)) return 0;
    checkEditorRows(descriptions, k.Fields);
    // Output is built in memory: a few fields a megabyte wide over many lines are a legitimate
    // gigabyte output, not a finding, so such inputs are only loaded.
    std::uint64_t recordWidth = 0;
    for (const quembra::CFeldbeschreibung& d : k.Fields) {
        recordWidth += static_cast<std::uint64_t>(std::clamp(d.Laenge, 0, quembra::kMaxFeldLaenge)) + 1;
    }
    const auto lines = static_cast<std::uint64_t>(std::count(input.begin(), input.end(), '\n')) + 1;
    if (recordWidth * lines > (std::uint64_t{8} << 20)) return 0;
    k.SetInputPath(folder.write("input.txt", input));
    k.SetOutputPath(folder / "output.asc");
    k.Convert(0, 0, 2);

    k.VariableLength = 1;
    k.InputDecimal = '.';
    k.OutputDecimal = '.';
    k.ConvertUmlauts = 0;
    k.UpperCase = 0;
    k.Convert(0, 1, 1);
    return 0;
}
