#include "platform/ui/FileReplace.h"

#include <QSaveFile>
#include <QString>

namespace platform::ui {

bool replaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    QSaveFile file(QString::fromStdString(path.string()));
    const auto size = static_cast<qint64>(bytes.size());
    // Unbuffered, so that a short write (the disk filled up after some bytes) shows in the count
    // instead of passing through a buffer flush unnoticed.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes.data(), size) == size && file.size() == size && file.commit();
    if (!written) {
        if (error) *error = file.errorString().toStdString();
        file.cancelWriting();
    }
    return written;
}

}  // namespace platform::ui
