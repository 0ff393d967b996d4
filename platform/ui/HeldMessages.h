#pragma once

namespace platform::ui {

// While one lives on a thread (those made inside it count with it), a message there that asks
// nothing (OK alone) is kept instead of shown, and what was kept is shown in turn, once each text,
// when the outermost one ends. Made before a transaction or a read of the client file and so
// ended after it, it keeps every box off the screen for as long as the file is locked: a clerk
// reading one holds no other user's store. A question is shown at once (its answer is needed).
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
};

}  // namespace platform::ui
