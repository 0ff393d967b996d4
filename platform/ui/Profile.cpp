#include "platform/ui/Profile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <map>

namespace platform::ui {
namespace {

std::unique_ptr<Profile> g_application;

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString fullKey(const std::string& section, const std::string& key) {
    return qs(section) + QLatin1Char('/') + qs(key);
}

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// A section or key name as Qt writes it: "%XX" and "%UXXXX" for other characters, '\\' for '/'.
QString unescapeIniName(QByteArrayView raw) {
    QString name;
    QByteArray pending;
    const auto flush = [&] {
        name += QString::fromUtf8(pending);
        pending.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        const qsizetype digits = (ch == '%' && i + 1 < raw.size() && raw[i + 1] == 'U') ? 4 : 2;
        const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
        int code = ch == '%' && first + digits <= raw.size() ? 0 : -1;
        for (qsizetype d = 0; code >= 0 && d < digits; ++d) {
            const int v = hexValue(raw[first + d]);
            code = v < 0 ? -1 : code * 16 + v;
        }
        if (code >= 0) {
            flush();
            name += QChar(char16_t(code));
            i = first + digits - 1;
        } else {
            pending += ch == '\\' ? '/' : ch;
        }
    }
    flush();
    return name;
}

// A value as one text: quotes dropped, Qt's escapes resolved, and a comma kept as a comma.
QString unescapeIniText(QByteArrayView raw) {
    static const std::map<char, char> simple = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
    QString text;
    QByteArray pending;
    const auto flush = [&] {
        text += QString::fromUtf8(pending);
        pending.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        if (ch == '"') continue;
        if (ch != '\\' || i + 1 == raw.size()) {
            pending += ch;
            continue;
        }
        const char next = raw[++i];
        const bool hex = next == 'x' && i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0;
        const bool octal = next >= '0' && next <= '7';
        if (hex || octal) {
            const int base = hex ? 16 : 8;
            char32_t code = hex ? 0 : char32_t(next - '0');
            while (i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0 && hexValue(raw[i + 1]) < base)
                code = (code * base + char32_t(hexValue(raw[++i]))) & 0xFFFF;
            flush();
            text += QChar(char16_t(code));
        } else if (const auto it = simple.find(next); it != simple.end()) {
            pending += it->second;
        } else {
            pending += next;
        }
    }
    flush();
    return text;
}

// The value texts of an INI file by full key, split into lines, sections and comments the way
// Qt's reader does; a later line of the same key wins.
std::map<QString, QByteArray> rawIniValues(const QString& fileName) {
    std::map<QString, QByteArray> values;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return values;
    const QByteArray data = file.readAll();
    QString section;
    qsizetype pos = 0;
    while (pos < data.size()) {
        QByteArray line;
        bool inQuotes = false;
        while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') {
            const char ch = data[pos++];
            if (ch == '\\' && pos < data.size()) {
                if (data[pos] == '\n' || data[pos] == '\r') {  // continued on the next line
                    pos += data.mid(pos, 2) == "\r\n" ? 2 : 1;
                    continue;
                }
                line += ch;
                line += data[pos++];
                continue;
            }
            if (ch == ';' && !inQuotes) {
                while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') ++pos;
                break;
            }
            if (ch == '"') inQuotes = !inQuotes;
            line += ch;
        }
        ++pos;
        line = line.trimmed();
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            section = unescapeIniName(QByteArrayView(line).sliced(1, (end < 0 ? line.size() : end) - 1));
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) section.clear();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) continue;
        const QString key = unescapeIniName(line.left(equals).trimmed());
        values[section.isEmpty() ? key : section + QLatin1Char('/') + key] = line.mid(equals + 1).trimmed();
    }
    return values;
}

// QSettings reads an unquoted "a,b" typed into the file as a list and would write it back as
// "a, b"; every such value becomes the text that was typed, written back quoted.
void keepListsAsText(QSettings& settings) {
    std::map<QString, QByteArray> raw;
    bool rawRead = false;
    for (const QString& key : settings.allKeys()) {
        if (settings.value(key).typeId() != QMetaType::QStringList) continue;
        if (!rawRead) {
            raw = rawIniValues(settings.fileName());
            rawRead = true;
        }
        const auto it = raw.find(key);
        settings.setValue(key, it != raw.end() ? unescapeIniText(it->second)
                                               : settings.value(key).toStringList().join(QLatin1Char(',')));
    }
}

}  // namespace

Profile::Profile(const std::string& organisation, const std::string& application)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, qs(organisation),
                                            qs(application))) {
    keepListsAsText(*settings_);
}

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
    if (value.typeId() == QMetaType::QStringList) {  // the file was changed by hand since
        keepListsAsText(*settings_);
        return settings_->value(fullKey(section, key)).toString().toStdString();
    }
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
