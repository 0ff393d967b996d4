#pragma once

#include <string>
#include <vector>

class QWidget;

// The file dialogs of the grid window go through here, so that tests can answer them. The
// program's chooser shows a Qt file dialog; a test installs a ScriptedFileChooser.

namespace platform::grid {

struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Save;
    std::string filter;         // e.g. "Excel Mappe (*.xlsx)"
    std::string defaultSuffix;  // added when the typed name has none, e.g. "xlsx"
    QWidget* parent = nullptr;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or "" when the user cancelled.
    virtual std::string choose(const FileRequest& request) = 0;
};

// Asks the installed chooser, or a Qt file dialog (which asks before overwriting a file).
std::string chooseFile(const FileRequest& request);

// Installs a chooser (nullptr: the Qt file dialog); returns the one installed before.
FileChooser* setFileChooser(FileChooser* chooser);

// Test seam: while alive, answers from a queue ("" = cancelled once the queue is empty) and
// records every request.
class ScriptedFileChooser : public FileChooser {
public:
    ScriptedFileChooser();
    ~ScriptedFileChooser() override;
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    void queueAnswer(std::string path) { answers_.push_back(std::move(path)); }
    const std::vector<FileRequest>& requests() const { return requests_; }

    std::string choose(const FileRequest& request) override;

private:
    std::vector<std::string> answers_;
    std::vector<FileRequest> requests_;
    FileChooser* previous_;
};

}  // namespace platform::grid
