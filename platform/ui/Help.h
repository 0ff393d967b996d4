#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Context help: "open help file X at topic N" from F1 and the help buttons. The request is
// handed to a viewer when the file exists; a missing file is reported each time in a message box
// that names the file and the folder it was looked for in; a file no viewer can show is reported
// once per file through the notice sink (the main window's status bar, else a message box).

namespace platform::ui {

struct HelpRequest {
    std::filesystem::path file;
    int topicId = 0;
    std::string page;  // a page inside the help file, opened in place of a topic when set
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the topic; false when this viewer cannot show the file.
    virtual bool display(const HelpRequest& request) = 0;
};

// The message for a help file that is not there: its name and the folder it was looked for in.
std::string missingHelpFileText(const std::filesystem::path& file);

// Opens the help file at a topic. Returns true when a viewer showed it.
bool openHelp(const std::filesystem::path& file, int topicId);
// As openHelp, but a missing file or one no viewer can show is not reported: for callers that
// try one file after another and stay silent when none opens.
bool openHelpQuietly(const std::filesystem::path& file, int topicId);
// Opens the help file at one of its pages ("files/start.htm").
bool openHelpPage(const std::filesystem::path& file, const std::string& page);

// The program's own help file, opened by F1 and the help buttons of its windows.
void setApplicationHelpFile(const std::filesystem::path& file);
const std::filesystem::path& applicationHelpFile();
bool openApplicationHelp(int topicId);
bool openApplicationHelpPage(const std::string& page);

HelpViewer* setHelpViewer(HelpViewer* viewer);

// Where the one-time "no viewer" notices go; an empty function means a message box.
void setHelpNoticeSink(std::function<void(const std::string&)> sink);

// Test seam: records every help request made while it lives and forgets which files were
// already reported, so each test starts fresh.
class HelpRecorder {
public:
    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    const std::vector<HelpRequest>& requests() const { return requests_; }
    std::vector<int> topicIds() const;

private:
    friend bool openRequest(const HelpRequest&, bool report);
    std::vector<HelpRequest> requests_;
    HelpRecorder* previous_;
};

}  // namespace platform::ui
