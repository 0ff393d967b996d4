#include "export_lib/LoadFeldbeschreibungen.h"

#include <array>
#include <string>
#include <string_view>

#include "export_lib/NumberText.h"
#include "export_lib/QuembraMessages.h"
#include "export_lib/TextLines.h"

namespace quembra {
namespace {

CFeldbeschreibung parseLine(std::string_view line) {
    const auto t = SplitFeldTokens(line);
    CFeldbeschreibung d;
    d.FeldNr = leadingInt(t[0]);
    d.Typ = leadingInt(t[1]);
    d.Laenge = leadingInt(t[2]);
    d.Dez = leadingInt(t[3]);
    d.Op = leadingInt(t[4]);
    d.BerWert = leadingDouble(t[5]);
    d.Rund = leadingInt(t[6]);
    d.Stellen = leadingInt(t[7]);
    d.SetKonstante(t[8]);
    d.SetBeschreibung(t[9]);
    return d;
}

}  // namespace

std::array<std::string_view, kFeldTokenCount> SplitFeldTokens(std::string_view line) {
    std::array<std::string_view, kFeldTokenCount> tokens{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < kFeldTokenCount; ++i) {
        const std::size_t end = line.find(';', start);
        tokens[i] = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return tokens;
}

int LoadFeldbeschreibungen(const std::filesystem::path& path, std::vector<CFeldbeschreibung>& list) {
    list.clear();
    std::ifstream file;
    if (!openForReading(file, path)) return 0;
    std::string line;
    while (readLine(file, line)) list.push_back(parseLine(line));
    return 1;
}

std::string CheckFeldLaengen(const std::vector<CFeldbeschreibung>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Laenge > kMaxFeldLaenge) {
            return formatMessage(MsgFeldZuLang, std::to_string(i + 1), std::to_string(list[i].Laenge));
        }
    }
    return {};
}

}  // namespace quembra
