#include "platform/ui/PropertySheet.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "platform/ui/FieldWidth.h"
#include "platform/ui/PropertyPage.h"

namespace platform::ui {

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, Mode mode) : QDialog(parent), mode_(mode) {
    // QDialog turns an empty window type into Qt::Dialog, so a child sheet sets its flags afterwards.
    if (mode_ == Mode::Child) setWindowFlags(Qt::Widget);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("sheetTabs"));
    layout->addWidget(tabs_, 1);
    connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheet::onTabChanged);

    if (mode_ == Mode::Child) {
        layout->setContentsMargins(0, 0, 0, 0);
        return;
    }
    setSizeGripEnabled(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    struct Button { QDialogButtonBox::StandardButton which; const char* name; QString text; };
    for (const Button& b : {Button{QDialogButtonBox::Ok, "okButton", QStringLiteral("OK")},
                            Button{QDialogButtonBox::Cancel, "cancelButton", QStringLiteral("Abbrechen")},
                            Button{QDialogButtonBox::Apply, "applyButton", QStringLiteral("Übernehmen")}}) {
        QPushButton* button = buttons_->button(b.which);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(b.text);
    }
    QPushButton* apply = buttons_->button(QDialogButtonBox::Apply);
    apply->setVisible(false);
    apply->setEnabled(false);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons_->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &PropertySheet::PressOK);
    connect(buttons_->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &PropertySheet::PressCancel);
    connect(apply, &QPushButton::clicked, this, &PropertySheet::PressApply);
    layout->addWidget(buttons_);
    // A sheet of small pages would be narrower than its title bar needs, a long name in its title.
    keepTitleWhole(*this);
}

void PropertySheet::AddPage(PropertyPage* page) {
    if (!page || page->sheet_) return;
    page->sheet_ = this;
    const bool wasSwitching = std::exchange(switching_, true);
    tabs_->addTab(page, page->Caption());
    switching_ = wasSwitching;
    updateApplyButton();
    if (initialized_ && activeIndex_ < 0) enter(GetPageIndex(page), -1);
}

int PropertySheet::GetPageCount() const { return tabs_->count(); }

PropertyPage* PropertySheet::GetPage(int index) const { return qobject_cast<PropertyPage*>(tabs_->widget(index)); }

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
    return page && page->sheet_ == this ? tabs_->indexOf(const_cast<PropertyPage*>(page)) : -1;
}

int PropertySheet::GetActiveIndex() const {
    if (initialized_) return activeIndex_;
    if (GetPageCount() == 0) return -1;
    return startPage_ < GetPageCount() ? startPage_ : 0;
}

PropertyPage* PropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    if (!initialized_) {
        startPage_ = index;
        return true;
    }
    return leaveAndEnter(index);
}

bool PropertySheet::SetActivePage(PropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void PropertySheet::SetStartPage(int index) {
    if (index >= 0) startPage_ = index;
}

void PropertySheet::SetButtonText(QDialogButtonBox::StandardButton which, const QString& text) {
    if (QPushButton* button = GetButton(which)) button->setText(text);
}

QPushButton* PropertySheet::GetButton(QDialogButtonBox::StandardButton which) const {
    return buttons_ ? buttons_->button(which) : nullptr;
}

QPushButton* PropertySheet::AddExtraButton(const QString& text) {
    if (!buttons_) return nullptr;
    // The accept role only places the button next to OK in every desktop's button order; the box's
    // accepted() signal is not connected, so the button does nothing until its caller connects it.
    return buttons_->addButton(text, QDialogButtonBox::AcceptRole);
}

void PropertySheet::SetApplyButton(bool shown) {
    if (QPushButton* apply = GetButton(QDialogButtonBox::Apply)) apply->setVisible(shown);
}

void PropertySheet::EnsureInitialized() {
    if (initialized_) return;
    initialized_ = true;
    const int count = GetPageCount();
    if (count > 0) {
        const int start = startPage_ < count ? startPage_ : 0;
        if (activateAllAtStart_) {
            for (int i = 0; i < count; ++i) {
                if (i == start) continue;
                create(*GetPage(i));
                showTab(i);
                activeIndex_ = i;
                GetPage(i)->OnSetActive();
            }
        }
        create(*GetPage(start));
        showTab(start);
        activeIndex_ = start;
        GetPage(start)->OnSetActive();
    }
    OnInitDialog();
    if (activeIndex_ >= 0) emit activePageChanged(activeIndex_);
}

void PropertySheet::PressOK() { accept(); }

void PropertySheet::PressCancel() { reject(); }

bool PropertySheet::PressApply() {
    if (PropertyPage* active = GetActivePage(); active && active->IsCreated() && !active->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        PropertyPage* page = GetPage(i);
        if (page->IsCreated() && !page->OnApply()) return false;
    }
    for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->modified_ = false;
    updateApplyButton();
    return true;
}

void PropertySheet::accept() {
    if (runOK() && mode_ == Mode::Modal) QDialog::accept();
}

void PropertySheet::reject() {
    runCancel();
    if (mode_ == Mode::Modal) QDialog::reject();
}

void PropertySheet::showEvent(QShowEvent* event) {
    // QDialog centres itself over its parent when shown, which would move a child sheet.
    if (mode_ == Mode::Modal)
        QDialog::showEvent(event);
    else
        QWidget::showEvent(event);
    EnsureInitialized();
}

void PropertySheet::keyPressEvent(QKeyEvent* event) {
    // A child sheet is part of another window: Escape and Return belong to that window, not to us.
    if (mode_ == Mode::Child)
        QWidget::keyPressEvent(event);
    else
        QDialog::keyPressEvent(event);
}

void PropertySheet::updateApplyButton() {
    QPushButton* apply = GetButton(QDialogButtonBox::Apply);
    if (!apply) return;
    bool modified = false;
    for (int i = 0; i < GetPageCount(); ++i) modified = modified || GetPage(i)->IsModified();
    apply->setEnabled(modified);
}

void PropertySheet::onTabChanged(int index) {
    if (switching_) return;
    if (!initialized_) {
        if (index >= 0) startPage_ = index;
        return;
    }
    if (index == activeIndex_ || index < 0) return;
    // The tab bar has already switched; the page being left stays on screen while it is asked.
    showTab(activeIndex_);
    leaveAndEnter(index);
}

bool PropertySheet::leaveAndEnter(int index) {
    if (index == activeIndex_) return true;
    if (PropertyPage* current = GetPage(activeIndex_); current && !current->OnKillActive()) return false;
    return enter(index, activeIndex_);
}

bool PropertySheet::enter(int index, int from) {
    PropertyPage* page = GetPage(index);
    if (!page) return false;
    create(*page);
    showTab(index);
    activeIndex_ = index;
    if (!page->OnSetActive() && from >= 0 && from != index) {
        showTab(from);
        activeIndex_ = from;
        GetPage(from)->OnSetActive();
        return false;
    }
    emit activePageChanged(index);
    return true;
}

void PropertySheet::showTab(int index) {
    const bool wasSwitching = std::exchange(switching_, true);
    tabs_->setCurrentIndex(index);
    switching_ = wasSwitching;
}

void PropertySheet::create(PropertyPage& page) {
    if (page.created_) return;
    page.created_ = true;
    page.OnInitDialog();
}

bool PropertySheet::runOK() {
    if (PropertyPage* active = GetActivePage(); active && active->IsCreated() && !active->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (PropertyPage* page = GetPage(i); page->IsCreated()) page->OnOK();
    }
    return true;
}

void PropertySheet::runCancel() {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (PropertyPage* page = GetPage(i); page->IsCreated()) page->OnCancel();
    }
}

}  // namespace platform::ui
