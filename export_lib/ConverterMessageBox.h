#pragma once

#include <string>

namespace quembra {

// Where the converter's message boxes go: the library shows them on the desktop, tests answer
// from a script. Styles and answers keep the classic message-box values, so an implementation
// can hand them on unchanged.
class ConverterMessageBox {
public:
    enum Style : unsigned { Ok = 0x0, YesNo = 0x4, IconError = 0x10, IconInformation = 0x40 };
    enum Answer : int { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

    virtual ~ConverterMessageBox() = default;
    // Shows a modal box (text in UTF-8) and returns the button chosen.
    virtual int show(const std::string& text, const std::string& title, unsigned style) = 0;
};

}  // namespace quembra
