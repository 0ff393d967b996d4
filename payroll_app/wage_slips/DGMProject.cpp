/*
 * Saves the imported records and the user's entries as an XML project and loads them back. Saving
 * walks both lists into a document and writes it to the stored project path. Loading parses a file
 * or a block of bytes, collects the records in a separate ProjectContent and hands them to CDGMIO
 * only after the checks have passed, so a failed load leaves the lists as they were. Writer and
 * reader share the element names and the place of KENNUNG ahead of VERSION, and have to be changed
 * together.
 */
#include "payroll_app/wage_slips/DGMProject.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <new>
#include <string_view>

#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CIFXml.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "platform/ui/MessageBox.h"

namespace dgm {
namespace {

// The view is bounded by the buffer size because a full 1000-character text has no zero byte; find
// then gives npos and the whole buffer is taken. A 700-character line ends at its first zero byte.
std::string_view UpToZero(const char* text) {
    const std::string_view all(text, kTextSize);
    return all.substr(0, all.find('\0'));
}

const char* Flag(bool on) { return on ? "1" : "0"; }

// The field readers take an int width, so a longer text is cut at INT_MAX instead of wrapping to a
// negative width.
int Width(const std::string& text) { return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)); }

// The leading decimal number of a text, as the record fields are read.
std::int32_t ReadInt(const std::string& text) { return GetFieldInt(text.c_str(), Width(text), '+'); }
// No decimals are implied here: unlike a record field, a project text carries its own point.
double ReadAmount(const std::string& text) { return GetFieldAmount(text.c_str(), Width(text), '+', 0); }

// Looks a child up from the first child on.
class ItemReader {
public:
    explicit ItemReader(CIFXml& xml) : xml_(xml) {}
    std::optional<std::string> child(const char* name) {
        // Starting over for each lookup makes the order of the children irrelevant to the callers
        // of this method.
        xml_.ResetChildPos();
        if (!xml_.FindChildElement(name)) return std::nullopt;
        return xml_.GetChildText();
    }
    // Looked up after the current child (KENNUNG), not from the first.
    std::optional<std::string> following(const char* name) {
        if (!xml_.FindChildElement(name)) return std::nullopt;
        return xml_.GetChildText();
    }
    // A missing child leaves the field as it is, so the default from the record class stands. The
    // same holds for amount and flag.
    void number(const char* name, std::int32_t& field) {
        if (auto text = child(name)) field = ReadInt(*text);
    }
    void amount(const char* name, double& field) {
        if (auto text = child(name)) field = ReadAmount(*text);
    }
    void flag(const char* name, bool& field) {
        // Any number other than 0 is true; a text without a number reads as 0 and so as false.
        if (auto text = child(name)) field = ReadInt(*text) != 0;
    }
    // False when the text is longer than a record holds.
    template <class Satz>
    bool text(Satz& satz) {
        const auto text = child("DGMDATA");
        // A missing record text is accepted and leaves the buffer at zero bytes.
        if (!text) return true;
        // Checked before SetText, which would otherwise cut the excess off silently.
        if (text->size() > static_cast<std::size_t>(kTextSize)) return false;
        satz.SetText(*text);
        return true;
    }

private:
    CIFXml& xml_;
};

}  // namespace

std::string FormatAmount(double value) {
    std::array<char, 400> buffer;  // the largest double has 309 digits before the point
    // Sign, 309 digits, point and six decimals make at most 317 characters, so the conversion
    // always fits and its error code needs no test. Example: 0.5 becomes "0.500000".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

void WriteProjectDocument(CIFXml& xml, const std::vector<DGMISatz>& employers, const std::vector<DGMLSatz>& employees) {
    xml.AddElement("DGM");
    for (const DGMISatz& satz : employers) {
        xml.AddChildElement("ITEM");
        xml.EnterElement();
        // KENNUNG comes first because the reader looks for VERSION only behind it.
        xml.AddChildElement("KENNUNG", "I");
        xml.AddChildElement("ID", std::to_string(satz.m_nNummer));
        xml.AddChildElement("VERSION", std::to_string(satz.m_nLayout));
        xml.AddChildElement("JAHR", std::to_string(satz.m_nJahr));
        // The zero bytes after the text are not written; on reading, the freshly cleared buffer
        // supplies them again.
        xml.AddChildElement("DGMDATA", UpToZero(satz.TextData()));
        // Back to the root, so that the next ITEM becomes a sibling and not a child of this one.
        xml.LeaveElement();
    }
    for (const DGMLSatz& satz : employees) {
        xml.AddChildElement("ITEM");
        xml.EnterElement();
        xml.AddChildElement("KENNUNG", "L");
        xml.AddChildElement("ID", std::to_string(satz.m_nNummer));
        xml.AddChildElement("VERSION", std::to_string(satz.m_nLayout));
        xml.AddChildElement("AUSWAHL", Flag(satz.m_bAusgewaehlt));
        xml.AddChildElement("DBHINZURECHNUNG", Flag(satz.m_bDBZuschlaege));
        xml.AddChildElement("HINZURECHNUNG1", FormatAmount(satz.m_dZuschlag1));
        xml.AddChildElement("HINZURECHNUNG2", FormatAmount(satz.m_dZuschlag2));
        xml.AddChildElement("DBSACHBEZUG", Flag(satz.m_bDBSachbezuege));
        xml.AddChildElement("SACHBEZUG", FormatAmount(satz.m_dSachbezug));
        xml.AddChildElement("KFZ", FormatAmount(satz.m_dFirmenPKW));
        xml.AddChildElement("WOHNUNG", FormatAmount(satz.m_dDienstwohnung));
        xml.AddChildElement("DGMDATA", UpToZero(satz.TextData()));
        xml.LeaveElement();
    }
}

ProjectStatus ReadProjectDocument(CIFXml& xml, ProjectContent& content) {
    if (!xml.FindElement("DGM")) return ProjectStatus::NotAProject;
    // Layout and year of the project come from the first employer alone. If that one has no
    // VERSION, content.layout stays empty even when a later employer has one.
    bool firstEmployer = true;
    while (xml.FindChildElement("ITEM")) {
        xml.EnterElement();
        ItemReader item(xml);
        const std::optional<std::string> kennung = item.child("KENNUNG");
        // A missing KENNUNG equals neither letter, so such an ITEM is passed over, as is one of
        // another kind.
        if (kennung == "I") {
            DGMISatz satz;
            if (auto version = item.following("VERSION")) {
                satz.m_nLayout = ReadInt(*version);
                if (firstEmployer) content.layout = satz.m_nLayout;
            }
            if (auto jahr = item.child("JAHR")) {
                satz.m_nJahr = ReadInt(*jahr);
                if (firstEmployer) content.jahr = satz.m_nJahr;
            }
            item.number("ID", satz.m_nNummer);
            // Returns from inside the ITEM: the xml position is not restored, and records read so
            // far remain in content.
            if (!item.text(satz)) return ProjectStatus::NotAProject;
            content.employers.push_back(satz);
            firstEmployer = false;
        } else if (kennung == "L") {
            DGMLSatz satz;
            if (auto version = item.following("VERSION")) satz.m_nLayout = ReadInt(*version);
            item.number("ID", satz.m_nNummer);
            if (!item.text(satz)) return ProjectStatus::NotAProject;
            item.flag("AUSWAHL", satz.m_bAusgewaehlt);
            item.flag("DBHINZURECHNUNG", satz.m_bDBZuschlaege);
            item.amount("HINZURECHNUNG1", satz.m_dZuschlag1);
            item.amount("HINZURECHNUNG2", satz.m_dZuschlag2);
            item.flag("DBSACHBEZUG", satz.m_bDBSachbezuege);
            item.amount("SACHBEZUG", satz.m_dSachbezug);
            item.amount("KFZ", satz.m_dFirmenPKW);
            item.amount("WOHNUNG", satz.m_dDienstwohnung);
            content.employees.push_back(satz);
        }
        xml.LeaveElement();
    }
    // A DGM without any ITEM also counts as read and gives two empty lists.
    return ProjectStatus::Read;
}

}  // namespace dgm

// The project members of CDGMIO that ask for no file name (the others are in CDGMIOProject.cpp).

using platform::ui::MB_ICONINFORMATION;
using platform::ui::MB_OK;
using platform::ui::showMessage;

bool CDGMIO::SaveProject() {
    CIFXml xml;
    dgm::WriteProjectDocument(xml, m_ISaetze, m_LSaetze);
    if (!xml.Save(m_strProjektDatei)) {
        showMessage("Datei: " + m_strProjektDatei + " - konnte nicht gespeichert werden",
                    MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Cleared only after a successful save; after a failure the changes still count as unsaved.
    g_bDGMModified = false;
    return true;
}

namespace {

// A file that cannot be read or parsed, is too large, or does not fit into memory: the lists
// stay as they were.
bool NotLoaded(CDGMIO& io, const std::string& path) {
    showMessage("Datei: " + path + " - konnte nicht geöffnet werden", MB_OK | MB_ICONINFORMATION);
    // ReadProjectFile has already stored the path. Clearing it keeps a later SaveProject from
    // writing the old lists over the file that could not be loaded.
    io.m_strProjektDatei.clear();
    return false;
}

// Takes a loaded project into the io only when all of it was read.
bool TakeProject(CDGMIO& io, CIFXml& xml, bool loaded, const std::string& path) {
    if (!loaded) return NotLoaded(io, path);
    // Filled apart from the io, so each return before the moves below leaves lists, layout and
    // year untouched.
    dgm::ProjectContent content;
    if (dgm::ReadProjectDocument(xml, content) != dgm::ProjectStatus::Read) {
        showMessage("Die Datei: " + path + " - ist keine gültige Nachversteuerungs Projektdatei",
                    MB_OK | MB_ICONINFORMATION);
        io.m_strProjektDatei.clear();
        return false;
    }
    // A slip of a year whose layout the program does not have cannot be shown or reported: the
    // project is refused as a transfer file of that year is.
    int year = content.jahr.value_or(0);
    // An employer's year stands both in the JAHR element and in the record text, and the two may
    // differ. The largest one found decides: with 2003 in JAHR and 2010 in the text, 2010 is
    // tested.
    for (const DGMISatz& employer : content.employers) year = std::max({year, employer.m_nJahr, employer.GetJahr()});
    if (year > CDGMIO::kMaxJahr) {
        showMessage("Das Abrechnungsdatum der Datei " + path + " = " + std::to_string(year) + " - muss im Bereich von " +
                        std::to_string(CDGMIO::kMinJahr) + " bis " + std::to_string(CDGMIO::kMaxJahr) +
                        "\nEs erfolgt keine Verarbeitung!",
                    MB_OK | MB_ICONINFORMATION);
        io.m_strProjektDatei.clear();
        return false;
    }
    io.m_ISaetze = std::move(content.employers);
    io.m_LSaetze = std::move(content.employees);
    // Without a value from the project, the io keeps the layout or year it had.
    if (content.layout) io.m_nLayout = *content.layout;
    if (content.jahr) io.m_nJahr = *content.jahr;
    return true;
}

}  // namespace

bool CDGMIO::ReadProjectFile(const std::string& path) {
    m_strProjektDatei = path;
    // The try covers parsing as well as building the records. The lists are replaced by moves at
    // the very end, so running out of memory before that cannot leave them half filled, and the
    // document is already destroyed when the message is shown.
    try {
        CIFXml xml;
        const bool loaded = xml.Load(path);
        return TakeProject(*this, xml, loaded, path);
    } catch (const std::bad_alloc&) {
        return NotLoaded(*this, path);
    }
}

// The path only names the source in messages; on success the stored project path is not changed.
bool CDGMIO::ReadProjectBytes(std::string_view bytes, const std::string& path) {
    try {
        CIFXml xml;
        const bool loaded = xml.LoadBytes(bytes);
        return TakeProject(*this, xml, loaded, path);
    } catch (const std::bad_alloc&) {
        return NotLoaded(*this, path);
    }
}
