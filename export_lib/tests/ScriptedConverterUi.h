#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "export_lib/ConverterMessageBox.h"
#include "export_lib/ErrorLogViewer.h"

namespace quembra::testing {

// Answers the converter's message boxes from a queue (OK, or No for a question, once it is
// empty) and records every box and every request for the error-log dialog.
class ScriptedConverterUi : public ConverterMessageBox, public ErrorLogViewer {
public:
    struct Shown {
        std::string text;
        std::string title;
        unsigned style;
    };

    void queueAnswer(int answer) { answers.push_back(answer); }

    int show(const std::string& text, const std::string& title, unsigned style) override {
        shown.push_back({text, title, style});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (style & 0xF) == YesNo ? AnswerNo : AnswerOk;
    }

    void showErrorLog(const std::filesystem::path& logPath) override { logsShown.push_back(logPath); }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const Shown& s : shown) result.push_back(s.text);
        return result;
    }

    std::deque<int> answers;
    std::vector<Shown> shown;
    std::vector<std::filesystem::path> logsShown;
};

}  // namespace quembra::testing
