#pragma once

#include <QLocale>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

// Runs part of a test as on a machine set to a locale ("C", "de_DE.UTF-8", "de_AT.UTF-8"): the C
// library's locale, which printf and strtod follow inside a Qt program, the environment, and Qt's
// default locale, which a Qt program takes from the machine at start. A locale the machine lacks
// (the tests build theirs under LOCPATH) leaves the C library as it was; available() says so.
class MachineLocale {
public:
    explicit MachineLocale(const std::string& name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        if (const char* lang = std::getenv("LANG")) previousLang_ = lang;
        available_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        ::setenv("LANG", name.c_str(), 1);
        QLocale::setDefault(QLocale(QString::fromStdString(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~MachineLocale() {
        std::setlocale(LC_ALL, previous_.c_str());
        if (previousLang_) ::setenv("LANG", previousLang_->c_str(), 1);
        else ::unsetenv("LANG");
        QLocale::setDefault(QLocale::c());
    }
    MachineLocale(const MachineLocale&) = delete;
    MachineLocale& operator=(const MachineLocale&) = delete;

    bool available() const { return available_; }

private:
    std::string previous_;
    std::optional<std::string> previousLang_;
    bool available_ = false;
};
