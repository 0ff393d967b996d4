#include "platform/ui/Help.h"

#include "platform/ui/MessageBox.h"

namespace platform::ui {
namespace {

HelpViewer* g_viewer = nullptr;
HelpRecorder* g_recorder = nullptr;
std::function<void(const std::string&)> g_noticeSink;
std::set<std::filesystem::path> g_reported;
std::filesystem::path g_applicationHelpFile;

void noticeOnce(const std::filesystem::path& file, const std::string& text) {
    if (!g_reported.insert(file).second) return;
    if (g_noticeSink) g_noticeSink(text);
    else showMessage(text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

std::string missingHelpFileText(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    return "Die Hilfedatei \"" + file.filename().string() + "\" ist nicht vorhanden.\nGesucht im Ordner: " +
           folder.string();
}

bool openRequest(const HelpRequest& request, bool report) {
    const std::filesystem::path& file = request.file;
    if (g_recorder) g_recorder->requests_.push_back(request);

    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        // Every time, in a box: the clerk asked for help and must learn why none comes and where
        // the file belongs; a status-bar line goes unseen.
        if (report) showMessage(missingHelpFileText(file), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (g_viewer && g_viewer->display(request)) return true;
    if (report) {
        noticeOnce(file, "Für die Hilfedatei \"" + file.filename().string() + "\" ist kein Anzeigeprogramm vorhanden.");
    }
    return false;
}

bool openHelp(const std::filesystem::path& file, int topicId) { return openRequest({file, topicId, {}}, true); }

bool openHelpQuietly(const std::filesystem::path& file, int topicId) { return openRequest({file, topicId, {}}, false); }

bool openHelpPage(const std::filesystem::path& file, const std::string& page) { return openRequest({file, 0, page}, true); }

void setApplicationHelpFile(const std::filesystem::path& file) { g_applicationHelpFile = file; }

const std::filesystem::path& applicationHelpFile() { return g_applicationHelpFile; }

bool openApplicationHelp(int topicId) { return openHelp(g_applicationHelpFile, topicId); }

bool openApplicationHelpPage(const std::string& page) { return openHelpPage(g_applicationHelpFile, page); }

HelpViewer* setHelpViewer(HelpViewer* viewer) {
    HelpViewer* previous = g_viewer;
    g_viewer = viewer;
    return previous;
}

void setHelpNoticeSink(std::function<void(const std::string&)> sink) { g_noticeSink = std::move(sink); }

HelpRecorder::HelpRecorder() : previous_(g_recorder) {
    g_recorder = this;
    g_reported.clear();
}

HelpRecorder::~HelpRecorder() {
    g_recorder = previous_;
    g_reported.clear();
}

std::vector<int> HelpRecorder::topicIds() const {
    std::vector<int> ids;
    ids.reserve(requests_.size());
    for (const auto& request : requests_) ids.push_back(request.topicId);
    return ids;
}

}  // namespace platform::ui
