#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "payroll_app/core/db/KeepingPeriod.h"

class QLabel;
class QPushButton;
class QTreeWidget;
namespace platform::dao {
class Database;
}

// "Extras > Aufbewahrungsfrist...": the employees whose keeping period has ended in `currentYear`
// (their last month and last change lie more than seven full calendar years back), each ticked;
// after the clerk's confirmation the ticked ones are removed from the client file with everything
// of them, their change-log rows keeping their digests only. A removal that finds one of them
// younger meanwhile removes nothing and says so.
class KeepingPeriodDlg : public QDialog {
    Q_OBJECT
public:
    KeepingPeriodDlg(platform::dao::Database& db, int currentYear, std::string user, QWidget* parent = nullptr);

    const std::vector<keeping_period::DueEmployee>& Listed() const { return m_due; }
    // True once employees were removed while the dialog was open.
    bool Removed() const { return m_bRemoved; }

    // The removal of the ticked employees, after the confirmation.
    void OnRemove();

private:
    void Reload();
    std::vector<keeping_period::DueEmployee> Ticked() const;

    platform::dao::Database& m_db;
    int m_nYear;
    std::string m_user;
    std::vector<keeping_period::DueEmployee> m_due;
    bool m_bRemoved = false;
    QLabel* m_pText = nullptr;
    QTreeWidget* m_pList = nullptr;
    QPushButton* m_pRemove = nullptr;
};
