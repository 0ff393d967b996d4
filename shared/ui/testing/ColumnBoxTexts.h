#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QWidget>

#include <string>

#include "shared/ui/CExComboBox.h"

// The column boxes (SV symbols, commuter bands) paint each row's texts into columns of their own
// widths, which the general text check cannot see: names every column text of a shown box of the
// window wider than its column, and a closed box narrower than its columns side by side.
inline std::string CutColumnTextsShown(const QWidget& window) {
    std::string cut;
    for (CExComboBox* box : window.findChildren<CExComboBox*>()) {
        if (!box->isVisibleTo(&window)) continue;
        const QFontMetrics metrics = box->fontMetrics();
        // The closed box paints the chosen row's columns side by side into its field, from two
        // pixels in, with a gap of two before each column after the first shown.
        int columnsEnd = 2;
        bool first = true;
        for (int column = 0; column < box->GetColumnCount(); ++column) {
            if (box->GetColumnWidth(column) == 0) continue;
            columnsEnd += box->GetColumnWidth(column) + (first ? 0 : 2);
            first = false;
        }
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        if (box->count() > 0 && columnsEnd > field) {
            cut += (box->objectName() + " closed: its columns need " + QString::number(columnsEnd) + " px, has " +
                    QString::number(field) + "\n")
                       .toStdString();
        }
        for (int column = 0; column < box->GetColumnCount(); ++column) {
            const int width = box->GetColumnWidth(column);
            if (width == 0) continue;  // a hidden column
            for (int row = 0; row < box->count(); ++row) {
                const QString text = box->GetColumnText(row, column);
                // A column draws its text one pixel in from its left edge.
                const int needed = metrics.horizontalAdvance(text) + 1;
                if (needed > width) {
                    cut += (box->objectName() + " column " + QString::number(column) + ": \"" + text + "\" needs " +
                            QString::number(needed) + " px, has " + QString::number(width) + "\n")
                               .toStdString();
                    break;  // one row names the column's fault
                }
            }
        }
    }
    return cut;
}

// The same over every page of the window's tab widgets in turn.
inline std::string CutColumnTexts(QWidget& window) {
    std::string cut = CutColumnTextsShown(window);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == current) continue;
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            cut += CutColumnTextsShown(window);
        }
        tabs->setCurrentIndex(current);
        QApplication::processEvents();
    }
    return cut;
}
