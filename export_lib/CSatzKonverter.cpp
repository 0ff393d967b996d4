#include "export_lib/CSatzKonverter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "export_lib/LoadFeldbeschreibungen.h"
#include "export_lib/NumberText.h"
#include "export_lib/QuembraMessages.h"
#include "export_lib/TextLines.h"
#include "export_lib/Windows1252Case.h"
#include "platform/text/CodePage.h"
#include "platform/ui/FileReplace.h"

namespace quembra {
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

std::vector<std::string_view> splitItems(std::string_view list) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find('|', start);
        const std::string_view item = list.substr(start, end == std::string_view::npos ? end : end - start);
        if (!item.empty()) items.push_back(item);
        if (end == std::string_view::npos) return items;
        start = end + 1;
    }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Files that do not exist yet are compared by where they would be created.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

}  // namespace

CSatzKonverter::CSatzKonverter(ConverterMessageBox& messages, ErrorLogViewer& logViewer)
    : Messages(messages), LogViewer(logViewer) {}

int CSatzKonverter::ConvertFromDialog(const fs::path& inputPath, const fs::path& outputPath) {
    SetInputPath(inputPath);
    SetOutputPath(outputPath);
    return Convert(-1, 0, 1);
}

int CSatzKonverter::Convert(int limit, int append, int messageMode) {
    if (append == 0) {
        RecordsRead = 0;
        RecordsWritten = 0;
    }
    // Cleared here so that a clean second conversion does not report the first one's errors.
    ErrorsLogged = false;
    // Descriptions handed over in memory or edited in the dialog were never read from a file.
    if (const std::string error = CheckFeldLaengen(Fields); !error.empty()) {
        Ask(error, ConverterMessageBox::Ok | ConverterMessageBox::IconError);
        return 0;
    }
    if (!OpenFiles(append)) return 0;

    std::string line;
    while (RecordsRead < kMaxCount && readLine(InputFile, line)) {
        ++RecordsRead;
        if (ConvertRecord(line)) ++RecordsWritten;
        if (limit > 0 && limit == RecordsRead) break;
    }
    CloseFiles();
    if (!WriteFiles()) return 0;

    const std::string read = std::to_string(RecordsRead);
    const std::string written = std::to_string(RecordsWritten);
    if (ErrorsLogged) {
        const int answer = Ask(formatMessage(MsgFehlerhafteDatensaetze, read, written),
                               ConverterMessageBox::YesNo | ConverterMessageBox::IconInformation);
        if (answer != ConverterMessageBox::AnswerYes) return 1;
        LogViewer.showErrorLog(LogPath);
        return 0;
    }
    if (messageMode <= 0) return 1;
    if (messageMode == 2) {
        return Ask(formatMessage(MsgGelesenGeschrieben, read, written),
                   ConverterMessageBox::Ok | ConverterMessageBox::IconInformation);
    }
    return Ask(formatMessage(MsgGeschriebeneAnzeigen, read, written),
               ConverterMessageBox::YesNo | ConverterMessageBox::IconInformation);
}

int CSatzKonverter::OpenFiles(int append) {
    CloseFiles();
    auto refuse = [this](const fs::path& path) {
        CloseFiles();
        Ask(formatMessage(MsgDateiNichtGeoeffnet, path.string()),
            ConverterMessageBox::Ok | ConverterMessageBox::IconError);
        return 0;
    };
    if (!openForReading(InputFile, InputPath)) return refuse(InputPath);
    LineCount = 0;
    std::string line;
    while (LineCount < kMaxCount && readLine(InputFile, line)) ++LineCount;
    InputFile.clear();
    InputFile.seekg(0);

    LogPath = LogPathFor(OutputPath);
    // Linux lets one file be opened twice, so the three files are told apart before anything
    // is created or truncated.
    if (sameFile(InputPath, OutputPath)) return refuse(OutputPath);
    if (sameFile(InputPath, LogPath) || sameFile(OutputPath, LogPath)) return refuse(LogPath);

    // Output and log are built in memory and replace the files whole at the end (WriteFiles),
    // so that a conversion the disk cuts short leaves the files as they were. Appending starts
    // from the output's old content, which must exist.
    OutputText.clear();
    LogText.clear();
    if (append != 0) {
        std::ifstream old;
        if (!openForReading(old, OutputPath)) return refuse(OutputPath);
        OutputText.assign(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>());
        if (old.bad()) return refuse(OutputPath);
    }
    // Refused up front, as an open for writing would be, before any record is converted.
    const fs::path folder = OutputPath.has_parent_path() ? OutputPath.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return refuse(OutputPath);
    return 1;
}

void CSatzKonverter::CloseFiles() {
    InputFile.close();
    InputFile.clear();
}

int CSatzKonverter::WriteFiles() {
    // The log first: when it cannot be written, the output has not been touched either.
    const std::pair<const fs::path*, const std::string*> files[] = {{&LogPath, &LogText}, {&OutputPath, &OutputText}};
    for (const auto& [path, text] : files) {
        std::string reason;
        if (platform::ui::replaceFileContents(*path, *text, &reason)) continue;
        Ask("Datei: " + path->string() + "\nkonnte nicht geschrieben werden!\n" + reason,
            ConverterMessageBox::Ok | ConverterMessageBox::IconError);
        return 0;
    }
    return 1;
}

fs::path CSatzKonverter::LogPathFor(const fs::path& outputPath) {
    fs::path log = outputPath;
    log.replace_extension("err");
    return log;
}

int CSatzKonverter::ConvertRecord(std::string_view line) {
    std::string record;
    std::size_t processed = 0;
    bool accepted = true;
    for (const CFeldbeschreibung& d : Fields) {
        std::optional<std::string> taken;
        switch (d.Typ) {
        case TypString:
        case TypNum:
            ++processed;
            taken = BuildConstant(line, d);
            break;
        case TypSumme:
            ++processed;
            taken = ComputeSum(line, d);
            break;
        case TypKonstanteText:
        case TypKonstanteZahl:
            ++processed;
            taken = std::string(d.GetKonstante());
            break;
        default: {
            const std::optional<std::string_view> column = Column(line, d.FeldNr);
            if (!column) continue;
            ++processed;
            taken = d.Typ == TypNumerisch && d.Op > 0 ? ComputeValue(*column, d) : std::string(*column);
        }
        }
        const int fieldNo = static_cast<int>(std::min<std::size_t>(processed, kMaxCount));
        if (!taken) {
            LogError(fieldNo, Failure.code, Failure.value);
            accepted = false;
            break;
        }
        const bool isNumber = d.Typ != TypAlphanumerisch && d.Typ != TypKonstanteText && d.Typ != TypString;
        const std::optional<std::string> formatted = FormatField(*taken, d.Laenge, isNumber, d.Dez, InputDecimal);
        if (!formatted) {
            for (const std::uint16_t code : Errors) LogError(fieldNo, code, *taken);
            accepted = false;
            break;
        }
        record += *formatted;
    }
    if (accepted && processed != Fields.size()) {
        LogError(static_cast<int>(std::min<std::size_t>(processed, kMaxCount)), MsgTrennzeichen, {});
        accepted = false;
    } else if (accepted && !record.empty()) {
        record += "\r\n";
        OutputText += record;
    }
    return accepted ? 1 : 0;
}

std::optional<std::string> CSatzKonverter::FormatField(std::string_view value, int length, bool isNumber,
                                                       int decimals, char decimalChar) {
    const int width = std::min(length, MaxFeldLaenge);
    const int places = std::min(decimals, MaxFeldLaenge);
    std::string text(trimBlanks(value));

    if (!isNumber) {
        if (ConvertUmlauts) text = TransliterateUmlauts(text);
        if (UpperCase) toUpperWindows1252(text);
        const std::size_t keep = static_cast<std::size_t>(std::max(width, 0));
        if (text.size() > keep) text.resize(keep);
        if (VariableLength) {
            text += OutputSeparator;
        } else {
            text.append(keep - text.size(), ' ');
        }
        return text;
    }

    if (CheckNumber(text, width, places, decimalChar) > 0) return std::nullopt;
    const std::size_t point = text.find(decimalChar);
    const std::size_t present = point == std::string::npos ? 0 : text.size() - point - 1;
    if (places > 0 && present < static_cast<std::size_t>(places)) {
        text.append(static_cast<std::size_t>(places) - present, '0');
    }
    if (point != std::string::npos) text.erase(point, 1);
    if (VariableLength) {
        text += OutputSeparator;
    } else if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        // The zeros go in front of a minus sign too: -150 to eight places is 0000-150.
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    if (places > 0 && OutputDecimal != ' ') {
        const std::size_t tail = static_cast<std::size_t>(places) + (VariableLength ? 1 : 0);
        if (tail <= text.size()) text.insert(text.size() - tail, 1, OutputDecimal);
    }
    return text;
}

int CSatzKonverter::CheckNumber(std::string_view value, int length, int decimals, char decimalChar) {
    Errors.clear();
    const std::size_t point = value.find(decimalChar);
    if (point != std::string_view::npos && value.find(decimalChar, point + 1) != std::string_view::npos) {
        Errors.push_back(MsgMehrereDezimalzeichen);
    }
    const bool alien = std::any_of(value.begin(), value.end(), [&](char c) {
        return c != decimalChar && c != '-' && (c < '0' || c > '9');
    });
    if (alien) Errors.push_back(MsgAlphanumerisch);
    const auto after = static_cast<std::int64_t>(point == std::string_view::npos ? 0 : value.size() - point - 1);
    if (after > decimals) Errors.push_back(MsgZuVieleNachkommastellen);
    const auto before = static_cast<std::int64_t>(point == std::string_view::npos ? value.size() : point);
    if (before > std::int64_t{length} - decimals) Errors.push_back(MsgZuVieleStellen);
    return static_cast<int>(Errors.size());
}

namespace {

using Wide = __int128;

Wide absolute(Wide v) { return v < 0 ? -v : v; }

Wide gcd(Wide a, Wide b) {
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a == 0 ? 1 : a;
}

bool multiply(Wide a, Wide b, Wide& result) { return !__builtin_mul_overflow(a, b, &result); }

// The value as numerator / denominator for arithmetic: a tiny value counts as 0.
ExactNumber operand(const ExactNumber& n) {
    if (n.magnitude != ExactNumber::Magnitude::Tiny) return n;
    return ExactNumber{};
}

ExactNumber reduced(Wide numerator, Wide denominator) {
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    const Wide g = gcd(numerator, denominator);
    ExactNumber n;
    n.numerator = numerator / g;
    n.denominator = denominator / g;
    n.negative = n.numerator < 0;
    return n;
}

ExactNumber huge(bool negative) {
    ExactNumber n;
    n.magnitude = ExactNumber::Magnitude::Huge;
    n.negative = negative;
    return n;
}

// x op b on the exact values; Huge where a step overflows the exact form. b is not 0 for a
// division (the caller refuses that).
ExactNumber apply(int op, const ExactNumber& xIn, const ExactNumber& bIn) {
    if (xIn.magnitude == ExactNumber::Magnitude::Huge) return xIn;
    const ExactNumber x = operand(xIn);
    if (op < OpPlus || op > OpDurch) return xIn;
    if (bIn.magnitude == ExactNumber::Magnitude::Huge) return huge(x.negative != (op >= OpMal && bIn.negative));
    const ExactNumber b = operand(bIn);
    Wide n = 0, d = 0;
    switch (op) {
    case OpPlus:
    case OpMinus: {
        const Wide g = gcd(x.denominator, b.denominator);
        Wide left = 0, right = 0;
        if (!multiply(x.numerator, b.denominator / g, left) || !multiply(b.numerator, x.denominator / g, right) ||
            !multiply(x.denominator / g, b.denominator, d)) {
            return huge(x.negative);
        }
        if (__builtin_add_overflow(left, op == OpPlus ? right : -right, &n)) return huge(x.negative);
        break;
    }
    case OpMal: {
        const Wide g1 = gcd(x.numerator, b.denominator), g2 = gcd(b.numerator, x.denominator);
        if (!multiply(x.numerator / g1, b.numerator / g2, n) || !multiply(x.denominator / g2, b.denominator / g1, d)) {
            return huge(x.negative != b.negative);
        }
        break;
    }
    default: {  // OpDurch
        if (b.numerator == 0) return huge(x.negative);
        const Wide g1 = gcd(x.numerator, b.numerator), g2 = gcd(x.denominator, b.denominator);
        if (!multiply(x.numerator / g1, b.denominator / g2, n) || !multiply(x.denominator / g2, b.numerator / g1, d)) {
            return huge(x.negative != b.negative);
        }
        break;
    }
    }
    return reduced(n, d);
}

// A rounded value: `units` of 10^-decimals.
struct RoundedUnits {
    std::int64_t units = 0;
    int decimals = 0;
};

// The converter's thresholds on the exact value: up from .499 (whole), .049 (tenths) and .0049
// (cents) on the positive side; from .509 (whole) and from the plain half (tenths, cents) on the
// negative side. Nothing when the value times 100 (10 for tenths) leaves 64 bits.
std::optional<RoundedUnits> roundExact(const ExactNumber& x, int places) {
    const int type = places == 0 || places == 1 ? places : 2;
    if (x.magnitude == ExactNumber::Magnitude::Huge) return std::nullopt;
    if (x.magnitude == ExactNumber::Magnitude::Tiny || x.numerator == 0) return RoundedUnits{0, type};
    const bool negative = x.numerator < 0;
    const Wide magnitude = absolute(x.numerator);
    const Wide den = x.denominator;
    const Wide limit = Wide{1} << 63;
    Wide checked = 0;
    if (!multiply(magnitude, type == 1 ? 10 : 100, checked) || checked / den >= limit) return std::nullopt;
    // thousandths of the last kept place added before the floor: the kept units go up by one when
    // the rest reaches (1000 - offset) thousandths of a unit, compared without overflow.
    const int offset = negative ? (type == 0 ? 491 : 500) : (type == 0 ? 501 : 510);
    const Wide scaled = type == 0 ? magnitude : checked;
    const Wide rest = scaled % den;
    const Wide k = 1000 - offset;
    const Wide threshold = den / 1000 * k + (den % 1000 * k + 999) / 1000;
    const Wide units = scaled / den + (rest >= threshold ? 1 : 0);
    const auto whole = static_cast<std::int64_t>(units);
    return RoundedUnits{negative ? -whole : whole, type};
}

// The rounded value as "%f" prints it: six decimals, "." as point, no sign on 0.
std::string printUnits(const RoundedUnits& r) {
    const bool negative = r.units < 0;
    const auto magnitude = static_cast<std::uint64_t>(negative ? -(r.units + 1) : r.units) + (negative ? 1 : 0);
    std::uint64_t scale = 1;
    for (int i = 0; i < r.decimals; ++i) scale *= 10;
    std::string fraction = std::to_string(magnitude % scale);
    if (r.decimals == 0) fraction.clear();
    fraction.insert(0, static_cast<std::size_t>(r.decimals) - fraction.size(), '0');
    fraction.append(static_cast<std::size_t>(6 - r.decimals), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / scale) + "." + fraction;
}

// The exact value printed with six decimals as "%f" does, the last rounded half away from zero.
std::string printSixDecimalsExact(const ExactNumber& x) {
    if (x.magnitude != ExactNumber::Magnitude::Exact || x.numerator == 0) return "0.000000";
    const bool negative = x.numerator < 0;
    Wide rest = absolute(x.numerator) % x.denominator;
    Wide den = x.denominator;
    Wide whole = absolute(x.numerator) / den;
    Wide scaled = 0;
    // A denominator beyond 10^32 leaves the rest short of the millionths' product: both lose
    // digits far below the sixth decimal.
    while (!multiply(rest, 2000000, scaled) || den > (Wide{1} << 125)) {
        rest /= 1000000;
        den /= 1000000;
    }
    Wide millionths = (scaled + den) / (2 * den);
    if (millionths == 1000000) {
        ++whole;
        millionths = 0;
    }
    std::string digits;
    for (Wide w = whole; w > 0 || digits.empty(); w /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(w % 10)));
    std::string fraction = std::to_string(static_cast<long long>(millionths));
    fraction.insert(0, 6 - fraction.size(), '0');
    const bool zero = whole == 0 && millionths == 0;
    return (negative && !zero ? "-" : "") + digits + "." + fraction;
}

}  // namespace

std::optional<std::string> CSatzKonverter::ComputeValue(std::string_view value, const CFeldbeschreibung& d) {
    // The value is taken on its digits and rounded exactly: a double would lose the converter's
    // thresholds on large values.
    std::string number(value);
    std::replace(number.begin(), number.end(), ',', '.');
    const ExactNumber x = leadingExact(number);
    if (x.magnitude == ExactNumber::Magnitude::Exact && x.numerator == 0) return std::string(value);
    if (d.Op == OpDurch && d.BerWert == 0.0) return Reject(MsgDivisionDurchNull, value);
    const ExactNumber result = apply(d.Op, x, exactOfDouble(d.BerWert));
    const std::optional<RoundedUnits> rounded = roundExact(result, d.Stellen);
    if (!rounded) return Reject(MsgZuVieleStellen, value);
    return CutPrinted(printUnits(*rounded), d.Dez);
}

std::optional<double> CSatzKonverter::RoundToPlaces(double x, int places) {
    if (x == 0.0) return 0.0;
    if (!std::isfinite(x)) return std::nullopt;
    // The double as its shortest text reads it, rounded on those digits.
    const std::optional<RoundedUnits> rounded = roundExact(exactOfDouble(x), places);
    if (!rounded) return std::nullopt;
    const double scale = rounded->decimals == 0 ? 1.0 : rounded->decimals == 1 ? 10.0 : 100.0;
    // A negative value that rounds to nothing gives 0, not -0.
    return static_cast<double>(rounded->units) / scale + 0.0;
}

std::optional<std::string> CSatzKonverter::ComputeSum(std::string_view line, const CFeldbeschreibung& d) {
    // Summed on the operands' digits, exactly; only the printing rounds.
    ExactNumber total;
    for (const std::string_view item : splitItems(d.GetKonstante())) {
        const CFeldbeschreibung* operandField = Referenced(leadingInt(item.substr(1)));
        if (!operandField) return Reject(MsgKeinFeld, item);
        std::string operand(Column(line, operandField->FeldNr).value_or(std::string_view{}));
        if (operandField->Op > 0 && !operand.empty()) {
            std::optional<std::string> computed = ComputeValue(operand, *operandField);
            if (!computed) return std::nullopt;
            operand = std::move(*computed);
        }
        std::replace(operand.begin(), operand.end(), ',', '.');
        const ExactNumber v = leadingExact(operand);
        switch (item.front()) {
        case '+': total = apply(OpPlus, total, v); break;
        case '-': total = apply(OpMinus, total, v); break;
        case '*': total = apply(OpMal, total, v); break;
        case '/':
            if (v.magnitude == ExactNumber::Magnitude::Exact && v.numerator == 0) return Reject(MsgDivisionDurchNull, item);
            total = apply(OpDurch, total, v);
            break;
        default: break;
        }
    }
    // A total beyond every field would print without a decimal character and pass as zeros.
    if (total.magnitude == ExactNumber::Magnitude::Huge) return Reject(MsgZuVieleStellen, d.GetKonstante());
    return CutPrinted(printSixDecimalsExact(total), d.Dez);
}

std::optional<std::string> CSatzKonverter::BuildConstant(std::string_view line, const CFeldbeschreibung& d) {
    std::string result;
    for (const std::string_view item : splitItems(d.GetKonstante())) {
        if (equalsIgnoringCase(item, "INC")) {
            result += std::to_string(RecordsRead);
        } else if (equalsIgnoringCase(item, "SIZE")) {
            result += std::to_string(LineCount);
        } else {
            const CFeldbeschreibung* source = Referenced(leadingInt(item));
            if (!source) return Reject(MsgKeinFeld, item);
            result += Column(line, source->FeldNr).value_or(std::string_view{});
        }
    }
    return result;
}

std::string CSatzKonverter::TransliterateUmlauts(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (static_cast<unsigned char>(c)) {
        case 0xE4: result += "ae"; break;
        case 0xF6: result += "oe"; break;
        case 0xFC: result += "ue"; break;
        case 0xDF: result += "ss"; break;
        case 0xC4: result += "Ae"; break;
        case 0xD6: result += "Oe"; break;
        case 0xDC: result += "Ue"; break;
        default: result += c;
        }
    }
    return result;
}

void CSatzKonverter::LogError(int fieldNo, int code, std::string_view value) {
    std::string line = std::to_string(RecordsRead) + ';' + std::to_string(fieldNo) + ';';
    line += value;
    line += ';';
    line += platform::fromUtf8(messageText(code), platform::CodePage::Windows1252);
    line += "\r\n";
    LogText += line;
    ErrorsLogged = true;
}

std::optional<std::string_view> CSatzKonverter::Column(std::string_view line, std::int32_t feldNr) const {
    if (feldNr <= 0) return std::nullopt;
    std::size_t start = 0;
    for (std::int32_t i = 1; i < feldNr; ++i) {
        const std::size_t separator = line.find(InputSeparator, start);
        if (separator == std::string_view::npos) return std::nullopt;
        start = separator + 1;
    }
    const std::size_t end = line.find(InputSeparator, start);
    return line.substr(start, end == std::string_view::npos ? end : end - start);
}

const CFeldbeschreibung* CSatzKonverter::Referenced(std::int32_t n) const {
    if (n < 1 || static_cast<std::size_t>(n) > Fields.size()) return nullptr;
    return &Fields[static_cast<std::size_t>(n) - 1];
}

std::string CSatzKonverter::CutPrinted(std::string printed, std::int32_t dez) const {
    std::replace(printed.begin(), printed.end(), '.', InputDecimal);
    const std::size_t point = printed.find(InputDecimal);
    if (point == std::string::npos || point == 0) return {};
    if (dez <= 0) return printed.substr(0, point);
    return printed.substr(0, point + 1 + static_cast<std::size_t>(std::min(dez, 6)));
}

std::nullopt_t CSatzKonverter::Reject(int code, std::string_view value) {
    Failure = {code, std::string(value)};
    return std::nullopt;
}

int CSatzKonverter::Ask(const std::string& text, unsigned style) {
    return Messages.show(text, std::string(kMessageTitle), style);
}

}  // namespace quembra
