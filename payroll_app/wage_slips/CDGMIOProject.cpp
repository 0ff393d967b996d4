// The project members of CDGMIO that ask for a file name; the rest of CDGMIO is headless.
#include "payroll_app/wage_slips/CDGMIO.h"

#include "platform/grid/FileChooser.h"

namespace {

using platform::grid::FileRequest;

// An empty answer from the chooser leaves m_strProjektDatei as it was and gives false, so a
// declined dialog keeps the earlier name.
bool AskProjectName(CDGMIO& io, FileRequest::Mode mode) {
    FileRequest request;
    request.mode = mode;
    request.filter = "Nachversteuerungs Projekt (*.vzp)";
    request.defaultSuffix = "vzp";
    const std::string path = platform::grid::chooseFile(request);
    if (path.empty()) return false;
    io.m_strProjektDatei = path;
    return true;
}

}  // namespace

bool CDGMIO::AskProjectSaveName() { return AskProjectName(*this, FileRequest::Mode::Save); }

bool CDGMIO::AskProjectOpenName() { return AskProjectName(*this, FileRequest::Mode::Open); }

// Asks only while no name is set; later calls write to the same file.
bool CDGMIO::WriteProject() {
    if (m_strProjektDatei.empty() && !AskProjectSaveName()) return false;
    return SaveProject();
}

// Asks even when a name is set, and the new one replaces it before reading starts.
bool CDGMIO::ReadProject() {
    if (!AskProjectOpenName()) return false;
    return ReadProjectFile(m_strProjektDatei);
}
