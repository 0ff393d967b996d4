#pragma once

#include "platform/ui/PrintTarget.h"

// One print command of the clerk (a menu command, a button, a context-menu entry): the jobs it
// prints go into one output, and a print that failed (a report that could not start, a page the
// printer or the file did not take, an output that could not be finished) is shown once when the
// command ends: "Fehler beim Drucken". A command started inside another joins it and leaves the
// output and the message to the outer one. A print the user cancelled ("Abbrechen") ends the whole
// command, puts nothing out and shows nothing.
class PrintCommand {
public:
    PrintCommand() = default;
    ~PrintCommand();
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;

    // Ends the command now (its end does it otherwise). False when its print failed or was
    // cancelled; always true for a command inside another.
    bool Finish();

private:
    platform::ui::PrintBatch m_batch;
    bool m_bFinished = false;
    bool m_bPrinted = true;
};
