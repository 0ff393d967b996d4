// Feeds arbitrary bytes to the wage-slip transfer-file reader as a file: layout detection, the
// quick test, the employer count and the read, then every getter and the wage-tax day count on
// every record read. The bytes are also cut into lines of each layout's length and read through
// the getters directly, so the field readers see arbitrary text even when the file is refused.
// A refused file is an ordinary outcome; a crash, a sanitizer report, an unsorted list, a year
// outside the accepted range or a negative day count is a finding.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CalcLStTageZeitraum.h"
#include "platform/ui/MessageBox.h"

namespace {

class Silent : public platform::ui::MessagePresenter {
public:
    int present(const platform::ui::MessageRequest& request) override { return request.fallbackAnswer(); }
};

const std::filesystem::path& InputPath() {
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_transfer_file_XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) std::abort();
        close(fd);
        return std::filesystem::path(pattern);
    }();
    return path;
}

volatile double g_sink = 0.0;

int DDMM(const std::string& text, bool month) {
    if (text.size() < 4) return 0;
    return std::atoi(text.substr(month ? 2 : 0, 2).c_str());
}

void ReadAll(const DGMLSatz& s) {
    double sum = s.GetKZ210() + s.GetKZ215() + s.GetKZ220() + s.GetSVBeitraege() + s.GetKZ225() + s.GetKZ226() +
                 s.GetKZ230() + s.GetKZ240() + s.GetAuslandstaetigkeit() + s.GetPendlerpauschale() +
                 s.GetFreiwilligeBeitraege() + s.GetBezuegeFesteSaetze() + s.GetSonstigeSteuerfrei() + s.GetKZ243() +
                 s.GetKZ245() + s.GetLStInsgesamt() + s.GetLStFesteSaetze() + s.GetKZ260() +
                 s.GetSonstigeBezuegeTarif() + s.GetFreibetrag105() + s.GetSVGrundlageSZ() + s.GetFreibetrag63() +
                 s.GetKirchenOEGB() + s.GetFreibetrag35() + s.GetNichtZuErfassen() + s.GetPflegegeld() +
                 s.GetSteuerfrei26() + s.GetMVGrundlage() + s.GetMVBetrag() + s.GetAllgBeitragsgrundlage();
    sum += s.GetJahr() + s.GetFinanzamtNr() + s.GetSteuerNr();
    std::size_t length = 0;
    for (const std::string& text :
         {s.GetSozialeStellung(), s.GetVersNr(), s.GetGebDatum(), s.GetName(), s.GetNameZeile2(), s.GetAdresse(),
          s.GetPLZ(), s.GetOrt(), s.GetGeschlecht(), s.GetGeringfuegig(), s.GetAVAB(), s.GetPartnerVersNr(),
          s.GetPartnerGebDatum(), s.GetAEAB(), s.GetPflegegeldVon(), s.GetPflegegeldBis()}) {
        length += text.size();
    }
    const std::string von = s.GetVon();
    const std::string bis = s.GetBis();
    const int days = CalcLStTageZeitraum(s.GetJahr(), DDMM(von, true), DDMM(von, false), DDMM(bis, true),
                                         DDMM(bis, false));
    if (days < 0 || days > 400) std::abort();
    g_sink = sum + static_cast<double>(length) + days;
}

void ReadAll(const DGMISatz& s) {
    g_sink = static_cast<double>(s.GetAusstellungsdatum().size() + s.GetName().size() + s.GetPLZ().size() +
                                 s.GetOrt().size()) +
             s.GetJahr();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Silent silent;
    platform::ui::MessagePresenter* previous = platform::ui::setMessagePresenter(&silent);

    CDGMIO io;
    io.DetectLayout(InputPath());
    io.CheckTransferFile(InputPath());
    io.CountISaetze(InputPath());
    if (io.ReadTransferFile(InputPath())) {
        if (io.m_nJahr < CDGMIO::kMinJahr || io.m_nJahr > CDGMIO::kMaxJahr) std::abort();
        for (std::size_t i = 1; i < io.m_LSaetze.size(); ++i) {
            if (dgm::FoldCase1252(io.m_LSaetze[i].FieldBytes(dgm::LField::Name)) <
                dgm::FoldCase1252(io.m_LSaetze[i - 1].FieldBytes(dgm::LField::Name))) {
                std::abort();
            }
        }
        io.ConvertOemToAnsi();
        for (const DGMISatz& s : io.m_ISaetze) ReadAll(s);
        for (const DGMLSatz& s : io.m_LSaetze) ReadAll(s);
    }

    for (const int layout : {0, dgm::kLayout2001, dgm::kLayout2002, dgm::kLayout1003, dgm::kLayout2003}) {
        const std::size_t length = layout == dgm::kLayout2001 ? 700 : 1000;
        // Short inputs are padded, so that every input reaches the getters once.
        std::string line(bytes.substr(0, length));
        line.resize(length, ' ');
        DGMLSatz l;
        DGMISatz i;
        if (layout == 0) {
            l.SetText(line);
            i.SetText(line);
        } else if (!l.SetSatz(layout, 1, line) || !i.SetSatz(layout, 2010, 65536, line)) {
            std::abort();
        }
        ReadAll(l);
        ReadAll(i);
    }
    platform::ui::setMessagePresenter(previous);
    return 0;
}
