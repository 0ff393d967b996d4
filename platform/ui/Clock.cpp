#include "platform/ui/Clock.h"

namespace platform::ui {

namespace {

FixedClock* g_fixedClock = nullptr;

}  // namespace

QDate today() { return g_fixedClock != nullptr ? g_fixedClock->date_ : QDate::currentDate(); }

FixedClock::FixedClock(QDate date) : date_(date), previous_(g_fixedClock) { g_fixedClock = this; }

FixedClock::~FixedClock() { g_fixedClock = previous_; }

}  // namespace platform::ui
