#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/grid/TSpread.h"
#include "platform/testing/PdfInspection.h"
#include "platform/testing/TempFolder.h"

// Runs a Python script with the system's interpreter (which has the Debian modules); false when
// it is missing or the script fails.
inline bool runPython(const std::string& script, const std::filesystem::path& argument) {
    const std::filesystem::path scriptFile = argument.parent_path() / "fixture.py";
    writeBytes(scriptFile, script);
    const std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' '" + argument.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Packs the files below "<archive>.parts" into the archive given as the script's argument, as a
// spreadsheet program would.
inline const char* const kZipScript = R"(
import os, sys, zipfile
out = sys.argv[1]
src = out + '.parts'
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk(src):
        for f in sorted(files):
            full = os.path.join(root, f)
            z.write(full, os.path.relpath(full, src))
)";

// Shows the grid in an active window so that it takes keyboard input.
inline void showActive(QWidget& widget) {
    widget.resize(500, 300);
    widget.show();
    widget.activateWindow();
    widget.setFocus();
    QCoreApplication::processEvents();
}

// Clicks the middle of a cell, on whichever part of the grid draws it.
inline void clickCell(TSpread& grid, int column, int row) {
    const QPoint point = grid.cellRect(column, row).center();
    QWidget* target = grid.childAt(point);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&grid, point));
}

// Types into whatever has the keyboard focus, one key at a time, as a user would.
inline void typeText(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
