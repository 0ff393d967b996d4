#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "payroll_app/wage_slips/DGMISatz.h"
#include "payroll_app/wage_slips/DGMLSatz.h"

// Unsaved changes of the wage-slip module: set by a successful transfer-file read, cleared when
// a read is refused while reading lines and when a project has been saved.
extern bool g_bDGMModified;

// All the wage-slip module knows: the employer and employee records, the layout code and billing
// year of the loaded file, the postcode of the employer shown and the project file name. Reads
// transfer files, reads and writes recalculation projects (.vzp) and converts the record texts
// from OEM to ANSI; headless (messages go through platform::ui::showMessage) apart from the four
// project members that ask for a file name. A member of the module's container; lives as long
// as it.
class CDGMIO {
public:
    static constexpr int kMinJahr = 2002;
    static constexpr int kMaxJahr = 2018;
    // A record number keeps the employer in its upper and the employee in its lower 16 bits, as
    // the project file stores it: a transfer file with more slips under one employer, or more
    // employers than keep the numbers positive, is refused.
    static constexpr int kMaxLSaetzeJeDienstgeber = 65535;
    static constexpr int kMaxDienstgeber = 32767;
    // Transfer files above this size are refused before a line is read; their project would
    // pass the size a project document can have.
    static constexpr std::uintmax_t kMaxTransferBytes = std::uintmax_t{512} << 20;

    CDGMIO() = default;
    virtual ~CDGMIO() = default;

    // Reads a transfer file into the lists; false, with a message, when it is refused.
    bool ReadTransferFile(const std::filesystem::path& path);
    // The layout code of the file (0 when none is found); sets layout and billing year.
    int DetectLayout(const std::filesystem::path& path);
    // The quick test before reading: after the first I line the next line must be an L line.
    bool CheckTransferFile(const std::filesystem::path& path);
    // The number of lines that start with 'I'; 0 when the quick test fails.
    int CountISaetze(const std::filesystem::path& path);
    // Orders the employee records by name, without case; equal names keep their order.
    void SortLSaetze();
    // Converts every record text from CP850 to Windows-1252, up to its first zero byte.
    void ConvertOemToAnsi();

    // The project members that ask for a file name live in CDGMIOProject.cpp, which
    // tarv_wage_slips_ui compiles (the file chooser is on the widget side); the others in
    // DGMProject.cpp.
    // Writes the records with the user's entries to the kept project name, asking for one when
    // there is none; false when the dialog was cancelled or the file could not be written.
    bool WriteProject();
    // Asks for a project and reads it; the lists change only when the whole file was read.
    bool ReadProject();
    bool AskProjectSaveName();
    bool AskProjectOpenName();

    // Writes the project to the kept project name; false, with a message, when it cannot.
    bool SaveProject();
    // Reads the project in `path`, which becomes the project name (or in `bytes`, as if the file
    // held them); on failure a message, an emptied project name and unchanged lists.
    bool ReadProjectFile(const std::string& path);
    bool ReadProjectBytes(std::string_view bytes, const std::string& path);

    // The employer record whose number has `employer` in its upper 16 bits, or null.
    const DGMISatz* FindISatz(int employer) const;

    std::vector<DGMISatz> m_ISaetze;
    std::vector<DGMLSatz> m_LSaetze;
    std::int32_t m_nPLZ = 6000;
    std::int32_t m_nJahr = 0;
    std::int32_t m_nLayout = 0;
    std::string m_strProjektDatei;

private:
    bool ReadTransferLines(const std::filesystem::path& path);
};

// The employer part (upper 16 bits) of a record number.
inline int EmployerOf(std::int32_t nummer) { return static_cast<int>(static_cast<std::uint32_t>(nummer) >> 16); }
