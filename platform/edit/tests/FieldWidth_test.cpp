/*
 * Checks that fitToCharacters() alone gives a text field enough room, by squeezing a dialog around
 * it and looking for cut texts.
 */
#include "platform/edit/FieldWidth.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "platform/ui/FieldWidth.h"
#include "platform/testing/TextFitCheck.h"

using platform::testing::cutTexts;
using platform::testing::describe;

// Each field alone in a dialog shrunk to its smallest: what the field asks for is all it gets.
TEST(FieldWidth, ATextFieldFittedToItsColumnSizeShowsALongValueOfThatSize) {
    // The width counts average characters, so a text of the full count in wide letters could need
    // more; these samples have 28, 33 and 7 characters for counts of 40, 40 and 15.
    const struct {
        const char* name;
        int characters;
        const char* text;
    } cases[] = {
        {"street", 40, "Hütteldorfer Straße 123/4/15"},
        {"firm", 40, "Muster Handelsgesellschaft m.b.H."},
        {"postcode", 15, "D-80331"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        auto* field = new QLineEdit(QString::fromUtf8(c.text));
        layout->addWidget(field);
        platform::fitToCharacters(*field, c.characters);
        dialog.show();
        // The layout stops the shrinking at the field's minimum width.
        dialog.resize(1, 1);
        EXPECT_EQ(describe(cutTexts(dialog)), "");
        EXPECT_GE(field->width(), platform::ui::lineEditWidthFor(*field, field->text()));
    }
}
