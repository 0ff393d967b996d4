#include "login_lib/RecordSetFill.h"

#include "login_lib/CRsMandant.h"
#include "login_lib/CRsPassword.h"
#include "platform/ui/FieldWidth.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace {

// The widest a list of clients or users grows, so that its dialog stays on a small screen.
constexpr int kWidestList = 900;

QString qs(const std::string& text) { return QString::fromStdString(text); }

int select(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    return box.count() == 0 ? 0 : box.currentIndex();
}

}  // namespace

int FillCombo(QComboBox& box, CRsMandant& rs, int index) {
    box.clear();
    rs.VisitSorted([&] { box.addItem(qs(rs.m_Name1), rs.m_Id); });
    return select(box, index);
}

int FillCombo(QComboBox& box, CRsPassword& rs, int index) {
    box.clear();
    rs.VisitSorted([&] { box.addItem(qs(rs.m_User), rs.m_Id); });
    return select(box, index);
}

void FillListBox(QListWidget& list, CRsMandant& rs) {
    list.clear();
    rs.VisitSorted([&] {
        auto* item = new QListWidgetItem(qs(rs.m_Name1 + ", " + rs.m_Ort), &list);
        item->setData(Qt::UserRole, rs.m_Id);
    });
    // Every client's name and place whole, without scrolling sideways.
    platform::ui::widenToEntries(list, kWidestList);
}

void FillListBox(QListWidget& list, CRsPassword& rs) {
    list.clear();
    rs.VisitSorted([&] {
        auto* item = new QListWidgetItem(qs(rs.m_User), &list);
        item->setData(Qt::UserRole, rs.m_Id);
    });
    platform::ui::widenToEntries(list, kWidestList);
}
