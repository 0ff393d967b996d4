#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(MessageBox, ScriptedAnswersComeInOrderAndTextsAreRecorded) {
    ScriptedMessages script;
    script.queueAnswer(IDYES);
    script.queueAnswer(IDCANCEL);
    EXPECT_EQ(showMessage("Speichern?", MB_YESNOCANCEL | MB_ICONQUESTION, "Tarvenza"), IDYES);
    EXPECT_EQ(showMessage("Wirklich?", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(showMessage("Fertig"), IDOK);
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.texts(), (std::vector<std::string>{"Speichern?", "Wirklich?", "Fertig"}));
    EXPECT_EQ(script.shown()[0].caption, "Tarvenza");
    EXPECT_EQ(script.shown()[0].buttons(), MB_YESNOCANCEL);
}

TEST(MessageBox, UnansweredQuestionsTakeTheCautiousChoice) {
    ScriptedMessages script;
    struct Case { unsigned style; int answer; };
    for (const Case c : {Case{MB_OK, IDOK}, {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OKCANCEL, IDCANCEL},
                         {MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, IDNO}}) {
        EXPECT_EQ(showMessage("?", c.style), c.answer) << c.style;
    }
}

TEST(MessageBox, ScriptsNestAndRestoreThePresenterBefore) {
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        showMessage("innen");
        EXPECT_EQ(inner.texts().size(), 1u);
    }
    showMessage("außen");
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"außen"});
}
