#include "doc_reader/app/CLumarexApp.h"

#include "doc_reader/app/CMainFrame.h"

#include <QCoreApplication>
#include <QSettings>

CLumarexApp::CLumarexApp() = default;

CLumarexApp::~CLumarexApp() = default;

void CLumarexApp::InitInstance() {
    QCoreApplication::setOrganizationName(QString::fromUtf8(kRegistryKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(kAppName));
    m_mainFrame = std::make_unique<CMainFrame>(*this);
    m_mainFrame->show();
}

void CLumarexApp::ExitInstance() { m_mainFrame.reset(); }

std::unique_ptr<QSettings> CLumarexApp::OpenProfile() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(kRegistryKey),
                                       QString::fromUtf8(kAppName));
}
