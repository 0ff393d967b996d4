#include "tax_engine/RanvoldQuestionHandler.h"

namespace {

RanvoldQuestionHandler* g_handler = nullptr;

}  // namespace

RanvoldQuestionHandler::~RanvoldQuestionHandler() = default;

RanvoldQuestionHandler* RanvoldQuestionHandler::Install(RanvoldQuestionHandler* handler) {
    RanvoldQuestionHandler* before = g_handler;
    g_handler = handler;
    return before;
}

bool RanvoldQuestionHandler::Ask(const std::string& text) {
    return g_handler != nullptr && g_handler->AskYesNo(text);
}
