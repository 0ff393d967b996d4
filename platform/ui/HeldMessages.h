#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// While one lives on a thread (those made inside it count with it), a message there that asks
// nothing (OK alone) is kept instead of shown, and what was kept is shown in turn, once each text,
// when the outermost one ends. Made before a transaction or a read of the client file and so
// ended after it, it keeps every box off the screen for as long as the file is locked: a clerk
// reading one holds no other user's store. A question is shown at once (its answer is needed).
// Runs `ask` at once, or, while a HeldMessages lives on this thread, in turn with the kept
// messages once the outermost ends: for a question (its answer needed only by what it shows, as
// the details of an error) that must not keep the file locked while the clerk reads it. One of
// each `text` is kept.
void askWhenReleased(const std::string& text, std::function<void()> ask);

class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
};

}  // namespace platform::ui
