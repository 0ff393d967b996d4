#include "doc_reader/ui/CQZFindComboButton.h"

#include <QKeyEvent>

#include <limits>

CQZFindComboButton::CQZFindComboButton(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setFixedWidth(kWidth);
    // The search command keeps the list: the box itself adds nothing and completes nothing.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxCount(std::numeric_limits<int>::max());
    connect(this, &QComboBox::activated, this, &CQZFindComboButton::searchRequested);
}

void CQZFindComboButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit searchRequested();
        return;
    }
    QComboBox::keyPressEvent(event);
}
