#include "payroll_app/wage_slips/CDGMIO.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <numeric>
#include <optional>
#include <string_view>

#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

bool g_bDGMModified = false;

namespace {

using platform::ui::MB_ICONINFORMATION;
using platform::ui::MB_OK;
using platform::ui::showMessage;

// Lines without their end; the CR of a CR LF end is no part of the line. A record line has at most
// 1000 characters, so no more than 1001 bytes of a line are kept: a longer line comes back with
// 1001 bytes (and is refused by its length), the rest of it is passed over unread into memory.
class LineReader {
public:
    static constexpr std::size_t kMaxKept = dgm::kTextSize + 1;

    explicit LineReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    bool isOpen() const { return in_.is_open(); }
    bool next(std::string& line) {
        line.resize(kMaxKept + 1);
        in_.getline(line.data(), static_cast<std::streamsize>(line.size()));
        const auto got = static_cast<std::size_t>(in_.gcount());
        if (in_.eof()) {
            // The last line, without a line end after it.
            if (got == 0) return false;
            line.resize(got);
        } else if (in_.fail()) {
            // A failure before the line filled the buffer is no line (a read error ends here).
            if (got != kMaxKept) return false;
            // Longer than any record: kept as cut, so that its length tells.
            in_.clear();
            in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            line.resize(kMaxKept);
            return true;
        } else {
            line.resize(got - 1);  // the line end was read too
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    std::ifstream in_;
};

struct Detection {
    enum Status { Found, None, ShortILine } status = None;
    int layout = 0;
    int jahr = 0;
};

int YearOfLine(const std::string& line, int offset) {
    return line.size() < static_cast<std::size_t>(offset) + 4 ? 0 : dgm::GetFieldInt(line.data() + offset, 4, '+');
}

Detection Detect(const std::filesystem::path& path) {
    LineReader reader(path);
    if (!reader.isOpen()) return {};
    std::string line;
    for (std::size_t index = 0; reader.next(line); ++index) {
        if (line.empty() || line[0] != 'I') continue;
        // Such a line has no room for the fields the detection reads.
        if (line.size() < 20) return {Detection::ShortILine};
        int candidate = 0;
        if (index > 0 && line.size() > 20 && line[20] == 'I' && line.size() == 1000) candidate = dgm::kLayout2003;
        if (index == 0) {
            const int year = YearOfLine(line, 212);
            if (line.size() == 700 && year <= 2001) candidate = dgm::kLayout2001;
            if (line.size() == 1000 && year == 2002) candidate = dgm::kLayout2002;
            if (line.size() == 1000 && year == 2003) candidate = dgm::kLayout1003;
        }
        if (candidate != 0) {
            return {Detection::Found, candidate, YearOfLine(line, candidate == dgm::kLayout2003 ? 232 : 212)};
        }
    }
    return {};
}

std::string NotAWageSlipFile(const std::filesystem::path& path) {
    return "<" + path.string() + "> ist keine gültige Lohnzetteldatei! Es erfolgt keine Verarbeitung.";
}

std::string CannotOpen(const std::filesystem::path& path) {
    return "Die Datei <" + path.string() + "> konnte nicht geöffnet werden";
}

std::string WrongLength(const char* kind, const std::filesystem::path& path) {
    return std::string("Die Datensatzlänge (") + kind + ") der Datei: " + path.string() +
           " - entspricht nicht der Satzbeschreibung\nEs erfolgt keine Verarbeitung!";
}

std::string TooLarge(const std::filesystem::path& path) {
    return "Die Datei <" + path.string() + "> ist größer als " + std::to_string(CDGMIO::kMaxTransferBytes >> 20) +
           " MB\nEs erfolgt keine Verarbeitung!";
}

// Judged by the size before a line is read; a size that cannot be told leaves it to the reading.
bool IsTooLarge(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size > CDGMIO::kMaxTransferBytes;
}

std::string TooManySlips(const std::filesystem::path& path) {
    return "Die Datei: " + path.string() + " - enthält mehr als " + std::to_string(CDGMIO::kMaxLSaetzeJeDienstgeber) +
           " Lohnzettel eines Dienstgebers\nEs erfolgt keine Verarbeitung!";
}

std::string TooManyEmployers(const std::filesystem::path& path) {
    return "Die Datei: " + path.string() + " - enthält mehr als " + std::to_string(CDGMIO::kMaxDienstgeber) +
           " Dienstgeber\nEs erfolgt keine Verarbeitung!";
}

// Employer in the upper 16 bits, employee in the lower: the split the project file keeps.
std::int32_t RecordNumber(std::uint32_t employer, std::uint32_t employee) {
    return static_cast<std::int32_t>((employer << 16) | employee);
}

}  // namespace

int CDGMIO::DetectLayout(const std::filesystem::path& path) {
    if (IsTooLarge(path)) {
        m_nLayout = 0;
        m_nJahr = 0;
        return 0;
    }
    const Detection d = Detect(path);
    if (d.status == Detection::ShortILine) {
        showMessage(NotAWageSlipFile(path), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    m_nLayout = d.layout;
    m_nJahr = d.jahr;
    return m_nLayout;
}

bool CDGMIO::ReadTransferFile(const std::filesystem::path& path) {
    if (IsTooLarge(path)) {
        showMessage(TooLarge(path), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    try {
        return ReadTransferLines(path);
    } catch (const std::bad_alloc&) {
        // What was gathered is gone again; the lists are as they were.
        showMessage(TooLarge(path), MB_OK | MB_ICONINFORMATION);
        return false;
    }
}

bool CDGMIO::ReadTransferLines(const std::filesystem::path& path) {
    const Detection d = Detect(path);
    if (d.status == Detection::ShortILine) {
        showMessage(NotAWageSlipFile(path), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_nLayout = d.layout;
    m_nJahr = d.jahr;
    if (m_nJahr < kMinJahr || m_nJahr > kMaxJahr) {
        showMessage("Das Abrechnungsdatum der Datei " + path.string() + " = " + std::to_string(m_nJahr) +
                        " - muss im Bereich von " + std::to_string(kMinJahr) + " bis " + std::to_string(kMaxJahr) +
                        "\nEs erfolgt keine Verarbeitung!",
                    MB_OK);
        return false;
    }
    LineReader reader(path);
    if (!reader.isOpen()) {
        showMessage(CannotOpen(path), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The records are gathered apart and take the lists' place only when the whole file was
    // read, so that a file refused for its numbers leaves the lists as they were.
    std::vector<DGMISatz> employers;
    std::vector<DGMLSatz> employees;
    const auto refuse = [this, &path](const char* kind) {
        showMessage(WrongLength(kind, path), MB_OK);
        m_ISaetze.clear();
        m_LSaetze.clear();
        m_strProjektDatei.clear();
        g_bDGMModified = false;
        return false;
    };
    std::uint32_t employer = 0;
    std::uint32_t employee = 0;
    std::string line;
    while (reader.next(line)) {
        if (line.empty()) continue;
        if (line[0] == 'I') {
            // Numbers stay positive, so that none is taken for the tree's root (-1).
            if (++employer > static_cast<std::uint32_t>(kMaxDienstgeber)) {
                showMessage(TooManyEmployers(path), MB_OK);
                return false;
            }
            DGMISatz satz;
            if (!satz.SetSatz(m_nLayout, m_nJahr, RecordNumber(employer, 0), line)) return refuse("I-Satz");
            employers.push_back(satz);
            employee = 0;
        } else if (line[0] == 'L') {
            // Past the lower half a number would run into the next employer's and name another
            // slip, or the employer itself.
            if (++employee > static_cast<std::uint32_t>(kMaxLSaetzeJeDienstgeber)) {
                showMessage(TooManySlips(path), MB_OK);
                return false;
            }
            DGMLSatz satz;
            if (!satz.SetSatz(m_nLayout, RecordNumber(employer, employee), line)) return refuse("L-Satz");
            employees.push_back(satz);
        }
    }
    m_ISaetze.swap(employers);
    m_LSaetze.swap(employees);
    m_strProjektDatei.clear();
    SortLSaetze();
    g_bDGMModified = true;
    return true;
}

bool CDGMIO::CheckTransferFile(const std::filesystem::path& path) {
    if (IsTooLarge(path)) {
        showMessage(TooLarge(path), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    LineReader reader(path);
    if (!reader.isOpen()) {
        showMessage("Die Datei <" + path.string() + "> - konnte nicht geöffnet werden", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    std::string line;
    while (reader.next(line)) {
        if (line.empty() || line[0] != 'I') continue;
        if (!reader.next(line) || line.empty() || line[0] != 'L') {
            showMessage(NotAWageSlipFile(path), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        return true;
    }
    return true;
}

int CDGMIO::CountISaetze(const std::filesystem::path& path) {
    if (!CheckTransferFile(path)) return 0;
    LineReader reader(path);
    if (!reader.isOpen()) {
        showMessage(CannotOpen(path), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    int count = 0;
    std::string line;
    while (reader.next(line)) {
        if (!line.empty() && line[0] == 'I') ++count;
    }
    return count;
}

// A stable sort by a key made once per record: a pass-until-no-exchange loop takes quadratic
// time and more on a large file.
void CDGMIO::SortLSaetze() {
    std::vector<std::string> keys;
    keys.reserve(m_LSaetze.size());
    for (const DGMLSatz& satz : m_LSaetze) keys.push_back(dgm::FoldCase1252(satz.FieldBytes(dgm::LField::Name)));
    std::vector<std::size_t> order(m_LSaetze.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return std::string_view(keys[a]).compare(keys[b]) < 0;
    });
    std::vector<DGMLSatz> sorted;
    sorted.reserve(m_LSaetze.size());
    for (std::size_t i : order) sorted.push_back(m_LSaetze[i]);
    m_LSaetze.swap(sorted);
}

namespace {

template <class Satz>
void ConvertText(Satz& satz) {
    const std::string text = satz.GetText();
    const std::string_view upToZero(text.data(), std::min(text.find('\0'), text.size()));
    const std::string ansi = platform::fromUtf8(platform::toUtf8(upToZero, platform::CodePage::Cp850),
                                                platform::CodePage::Windows1252);
    // Every CP850 byte becomes one Windows-1252 byte ('?' where there is none), so the text
    // keeps its length and the zero bytes behind it.
    satz.SetText(ansi.substr(0, upToZero.size()));
}

}  // namespace

void CDGMIO::ConvertOemToAnsi() {
    for (DGMISatz& satz : m_ISaetze) ConvertText(satz);
    for (DGMLSatz& satz : m_LSaetze) ConvertText(satz);
}

const DGMISatz* CDGMIO::FindISatz(int employer) const {
    for (const DGMISatz& satz : m_ISaetze) {
        if (EmployerOf(satz.m_nNummer) == employer) return &satz;
    }
    return nullptr;
}
