#include "platform/grid/FileChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace platform::grid {
namespace {

FileChooser* g_chooser = nullptr;

std::string askWithDialog(const FileRequest& request) {
    QFileDialog dialog(request.parent);
    dialog.setAcceptMode(request.mode == FileRequest::Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == FileRequest::Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::string chooseFile(const FileRequest& request) {
    return g_chooser ? g_chooser->choose(request) : askWithDialog(request);
}

FileChooser* setFileChooser(FileChooser* chooser) {
    FileChooser* previous = g_chooser;
    g_chooser = chooser;
    return previous;
}

ScriptedFileChooser::ScriptedFileChooser() : previous_(setFileChooser(this)) {}

ScriptedFileChooser::~ScriptedFileChooser() { setFileChooser(previous_); }

std::string ScriptedFileChooser::choose(const FileRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return {};
    std::string answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    return answer;
}

}  // namespace platform::grid
