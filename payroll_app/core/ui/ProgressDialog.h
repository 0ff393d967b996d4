#pragma once

#include <QDialog>
#include <QPointer>

#include <string>

#include "platform/ui/Progress.h"

class QLabel;
class QProgressBar;
class QVBoxLayout;

// Common ground of the two progress dialogs: modeless, its owner disabled while it lives, events
// pumped on every step, and closed only by its owner's code (Enter, Esc and the close box do
// nothing). Built on the caller's stack around a loop and destroyed at its end.
class ProgressDialog : public QDialog, public platform::ui::ProgressIndicator {
    Q_OBJECT
public:
    ~ProgressDialog() override;

    // Shows the dialog and disables the owner (the main window when none is given) if it was
    // enabled. False when there is nothing to show it on; the caller goes on without it.
    bool Create(QWidget* owner = nullptr);
    int SetStep(int step);
    int SetRange(int lower, int upper);
    // Handles pending events, advances the bar and shows the new percentage; returns the
    // position before the step. Past the upper bound the bar starts again from the lower one.
    int StepIt();

    // "45%": the share of position within lower..upper; above 100 it starts again from 0.
    static QString PercentText(long long position, long long lower, long long upper);

    void setCaption(const std::string& caption) override;
    void setRange(int lower, int upper) override { SetRange(lower, upper); }
    void setStep(int step) override { SetStep(step); }
    int stepIt() override { return StepIt(); }

    QString percentShown() const;
    int position() const { return m_nPosition; }

protected:
    ProgressDialog(const QString& caption, int initialStep);
    QVBoxLayout* layout() const { return m_layout; }
    void addBar();

    void accept() override {}
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

    QProgressBar* m_Progress = nullptr;
    QLabel* m_percent = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep;
    int m_nPosition = 0;
    bool m_bOwnerDisabled = false;

private:
    void restoreOwner();

    QVBoxLayout* m_layout;
    QString m_caption;
    QPointer<QWidget> m_owner;
};
