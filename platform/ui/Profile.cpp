#include "platform/ui/Profile.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>

namespace platform::ui {
namespace {

std::unique_ptr<Profile> g_application;

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString fullKey(const std::string& section, const std::string& key) {
    return qs(section) + QLatin1Char('/') + qs(key);
}

}  // namespace

Profile::Profile(const std::string& organisation, const std::string& application)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, qs(organisation),
                                            qs(application))) {}

Profile::~Profile() = default;

int Profile::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    const QVariant value = settings_->value(fullKey(section, key));
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : defaultValue;
}

std::string Profile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const QVariant value = settings_->value(fullKey(section, key));
    if (!value.isValid()) return defaultValue;
    return value.toString().toStdString();
}

void Profile::writeInt(const std::string& section, const std::string& key, int value) {
    settings_->setValue(fullKey(section, key), value);
}

void Profile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(fullKey(section, key), qs(value));
}

bool Profile::contains(const std::string& section, const std::string& key) const {
    return settings_->contains(fullKey(section, key));
}

void Profile::sync() { settings_->sync(); }

std::filesystem::path Profile::fileName() const { return settings_->fileName().toStdString(); }

void Profile::setApplicationProfile(const std::string& organisation, const std::string& application) {
    g_application = std::make_unique<Profile>(organisation, application);
}

Profile& Profile::application() {
    if (!g_application) {
        g_application = std::make_unique<Profile>(QCoreApplication::organizationName().toStdString(),
                                                  QCoreApplication::applicationName().toStdString());
    }
    return *g_application;
}

void Profile::setStorageFolder(const std::filesystem::path& folder) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder.string()));
}

}  // namespace platform::ui
