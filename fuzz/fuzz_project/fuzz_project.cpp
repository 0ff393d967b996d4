// Feeds arbitrary bytes to the recalculation project reader, as if a .vzp file held them. A read
// project is written again and read back: the records must come back the same. A refused file
// is an ordinary outcome, but it must leave the lists as they were; a crash, a sanitizer report
// or a record that changes on the way is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CIFXml.h"
#include "payroll_app/wage_slips/DGMProject.h"
#include "platform/ui/MessageBox.h"

namespace {

class Silent : public platform::ui::MessagePresenter {
public:
    int present(const platform::ui::MessageRequest& request) override { return request.fallbackAnswer(); }
};

volatile double g_sink = 0.0;

bool SameUserFields(const DGMLSatz& a, const DGMLSatz& b) {
    // Amounts go through "%f"; six decimals are what the file keeps.
    const auto close = [](double x, double y) { return dgm::FormatAmount(x) == dgm::FormatAmount(y); };
    return a.m_bAusgewaehlt == b.m_bAusgewaehlt && a.m_bDBZuschlaege == b.m_bDBZuschlaege &&
           a.m_bDBSachbezuege == b.m_bDBSachbezuege && close(a.m_dZuschlag1, b.m_dZuschlag1) &&
           close(a.m_dZuschlag2, b.m_dZuschlag2) && close(a.m_dSachbezug, b.m_dSachbezug) &&
           close(a.m_dFirmenPKW, b.m_dFirmenPKW) && close(a.m_dDienstwohnung, b.m_dDienstwohnung);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Silent silent;
    platform::ui::MessagePresenter* previous = platform::ui::setMessagePresenter(&silent);

    CDGMIO io;
    io.m_ISaetze.resize(1);
    io.m_nLayout = 77;
    if (!io.ReadProjectBytes(bytes, "fuzz.vzp")) {
        if (io.m_ISaetze.size() != 1 || !io.m_LSaetze.empty() || io.m_nLayout != 77) std::abort();
        platform::ui::setMessagePresenter(previous);
        return 0;
    }
    for (const DGMISatz& s : io.m_ISaetze) g_sink = g_sink + s.GetName().size() + s.GetJahr();
    for (const DGMLSatz& s : io.m_LSaetze) g_sink = g_sink + s.GetName().size() + s.GetKZ245() + s.m_dZuschlag1;

    CIFXml xml;
    dgm::WriteProjectDocument(xml, io.m_ISaetze, io.m_LSaetze);
    CDGMIO back;
    if (!back.ReadProjectBytes(xml.GetDoc(), "again.vzp")) std::abort();
    if (back.m_ISaetze.size() != io.m_ISaetze.size() || back.m_LSaetze.size() != io.m_LSaetze.size()) std::abort();
    // The text is written up to its first zero byte; a read text has none before its end.
    for (std::size_t i = 0; i < io.m_ISaetze.size(); ++i) {
        const DGMISatz& a = io.m_ISaetze[i];
        const DGMISatz& b = back.m_ISaetze[i];
        if (a.m_nNummer != b.m_nNummer || a.m_nLayout != b.m_nLayout || a.m_nJahr != b.m_nJahr ||
            a.GetText() != b.GetText()) {
            std::abort();
        }
    }
    for (std::size_t i = 0; i < io.m_LSaetze.size(); ++i) {
        const DGMLSatz& a = io.m_LSaetze[i];
        const DGMLSatz& b = back.m_LSaetze[i];
        if (a.m_nNummer != b.m_nNummer || a.m_nLayout != b.m_nLayout || a.GetText() != b.GetText() ||
            !SameUserFields(a, b)) {
            std::abort();
        }
    }
    platform::ui::setMessagePresenter(previous);
    return 0;
}
