#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "tax_engine/Ranvold.h"

// A Yes/No handler whose answers a test presets; installed for its lifetime, it records every
// question. A question beyond the preset answers fails the test and is answered No.
class ScriptedQuestions : public RanvoldQuestionHandler {
public:
    ScriptedQuestions(std::initializer_list<bool> answers = {}) : m_answers(answers) { m_before = Install(this); }
    explicit ScriptedQuestions(const std::vector<bool>& answers) : m_answers(answers.begin(), answers.end()) {
        m_before = Install(this);
    }
    ~ScriptedQuestions() override { Install(m_before); }
    ScriptedQuestions(const ScriptedQuestions&) = delete;
    ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

    bool AskYesNo(const std::string& text) override {
        m_asked.push_back(text);
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    const std::vector<std::string>& asked() const { return m_asked; }

private:
    std::deque<bool> m_answers;
    std::vector<std::string> m_asked;
    RanvoldQuestionHandler* m_before = nullptr;
};
