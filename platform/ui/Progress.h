#pragma once

#include <functional>
#include <memory>
#include <string>

// Progress of a long loop run on the user-interface thread. Headless code asks for an indicator
// and steps it once per unit of work; the GUI installs a factory that shows a progress dialog
// (and keeps the window alive on every step). Without one, steps are only counted.

namespace platform::ui {

enum class ProgressKind {
    Check,           // start-up checks of the database
    Reorganisation,  // deleting rows across a table
};

class ProgressIndicator {
public:
    virtual ~ProgressIndicator() = default;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setRange(int lower, int upper) = 0;
    virtual void setStep(int step) = 0;
    // Advances one step; returns the position before it.
    virtual int stepIt() = 0;
};

using ProgressFactory = std::function<std::unique_ptr<ProgressIndicator>(ProgressKind)>;

std::unique_ptr<ProgressIndicator> startProgress(ProgressKind kind);
// Returns the factory installed before.
ProgressFactory setProgressFactory(ProgressFactory factory);

}  // namespace platform::ui
