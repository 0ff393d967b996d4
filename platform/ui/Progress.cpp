#include "platform/ui/Progress.h"

namespace platform::ui {
namespace {

ProgressFactory g_factory;

class CountingProgress : public ProgressIndicator {
public:
    void setCaption(const std::string&) override {}
    void setRange(int lower, int) override { position_ = lower; }
    void setStep(int step) override { step_ = step; }
    int stepIt() override {
        const int before = position_;
        position_ += step_;
        return before;
    }

private:
    int position_ = 0;
    int step_ = 1;
};

}  // namespace

std::unique_ptr<ProgressIndicator> startProgress(ProgressKind kind) {
    if (g_factory) {
        if (auto indicator = g_factory(kind)) return indicator;
    }
    return std::make_unique<CountingProgress>();
}

ProgressFactory setProgressFactory(ProgressFactory factory) {
    ProgressFactory previous = std::move(g_factory);
    g_factory = std::move(factory);
    return previous;
}

}  // namespace platform::ui
