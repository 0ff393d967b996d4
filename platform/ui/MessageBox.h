#pragma once

#include <string>
#include <vector>

// Message boxes with the classic result codes. Every message of the program goes through
// showMessage(); the GUI installs a presenter that shows a real dialog, tests install a
// ScriptedMessages that answers from a queue and records what was asked.

namespace platform::ui {

// Buttons (low four bits), icon and default button, combined with |.
enum MessageStyle : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum MessageResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

struct MessageRequest {
    std::string text;
    std::string caption;  // empty: the program's name
    unsigned style = MB_OK;

    unsigned buttons() const { return style & 0xF; }
    // The answer given when nobody can be asked: OK, or the cautious choice of a question.
    int fallbackAnswer() const;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int present(const MessageRequest& request) = 0;
};

// Shows a message and returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO).
int showMessage(const std::string& text, unsigned style = MB_OK, const std::string& caption = {});

// Installs the presenter used by showMessage (nullptr: messages go to stderr and get
// the fallback answer). Returns the one installed before.
MessagePresenter* setMessagePresenter(MessagePresenter* presenter);

// Test seam: while alive, answers messages from a queue (the fallback answer once it is empty)
// and records every request.
class ScriptedMessages : public MessagePresenter {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void queueAnswer(int answer) { answers_.push_back(answer); }
    const std::vector<MessageRequest>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); answers_.clear(); }

    int present(const MessageRequest& request) override;

private:
    std::vector<int> answers_;
    std::vector<MessageRequest> shown_;
    MessagePresenter* previous_;
};

}  // namespace platform::ui
