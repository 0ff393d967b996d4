#pragma once

#include <string>

#include "tax_engine/RanvoldExport.h"

// The engine's only user-interface call: a Yes/No question before typed-in data is overwritten.
// The program installs a handler that shows the text in a message box with the information icon;
// tests install a scripted one. Without a handler every answer is No, so nothing is overwritten.
// One handler serves the whole process; the engine runs on the caller's thread only.
class RANVOLD_API RanvoldQuestionHandler {
public:
    virtual ~RanvoldQuestionHandler();

    // True for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;

    // Installs handler for every later question (nullptr removes it); returns the one before.
    static RanvoldQuestionHandler* Install(RanvoldQuestionHandler* handler);
    // The installed handler's answer, No without one.
    static bool Ask(const std::string& text);
};
