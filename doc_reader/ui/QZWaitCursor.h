#pragma once

#include <QGuiApplication>

// The wait cursor for the life of the object: over page extraction and searches.
class QZWaitCursor {
public:
    QZWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~QZWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    QZWaitCursor(const QZWaitCursor&) = delete;
    QZWaitCursor& operator=(const QZWaitCursor&) = delete;
};
