#include "platform/edit/FieldWidth.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

#include "platform/edit/NumberEdit.h"
#include "platform/testing/TextFitCheck.h"

using platform::testing::cutTexts;
using platform::testing::describe;

// Each field alone in a dialog shrunk to its smallest: what the field asks for is all it gets.
TEST(FieldWidth, AFittedAmountFieldShowsItsLargestValueInTheSmallestDialog) {
    const struct {
        const char* name;
        int digits, decimals;
        std::optional<double> maximum;
        const char* largest;
    } cases[] = {
        {"annual amount", 7, 2, std::nullopt, "-9.999.999,99"},
        {"monthly amount", 6, 2, std::nullopt, "-999.999,99"},
        {"percentage", 3, 2, std::nullopt, "-999,99"},
        {"count", 2, 0, std::nullopt, "-99"},
        {"all nine digits", 9, 2, std::nullopt, "-999.999.999,99"},
        {"a maximum narrower than the digits", 9, 2, 121000.0, "121.000,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        auto* amount = new NumberEdit;
        amount->setFormat(c.digits, c.decimals);
        amount->setMaximum(c.maximum);
        layout->addWidget(amount);
        EXPECT_EQ(platform::largestValueText(*amount).toStdString(), c.largest);
        platform::fitToLargestValue(*amount);
        dialog.show();
        dialog.resize(1, 1);
        EXPECT_EQ(describe(cutTexts(dialog)), "");
    }
}

TEST(FieldWidth, ATextFieldFittedToItsColumnSizeShowsALongValueOfThatSize) {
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
        dialog.resize(1, 1);
        EXPECT_EQ(describe(cutTexts(dialog)), "");
        EXPECT_GE(field->width(), platform::lineEditWidthFor(*field, field->text()));
    }
}

TEST(FieldWidth, APathFieldGrowsToItsPathUpToTheWidestAndNamesItWholeInItsTooltip) {
    const QString folder = QStringLiteral("/home/buero/Lohnverrechnung/Muster Handelsgesellschaft m.b.H./2018");
    const struct {
        const char* name;
        QString path;
        bool whole;  // shown whole within the widest width
    } cases[] = {
        {"a common folder", folder, true},
        {"a folder far deeper than the widest", folder + QStringLiteral("/Export").repeated(40), false},
    };
    constexpr int kWidest = 640;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        auto* field = new QLineEdit(c.path);
        layout->addWidget(field);
        platform::fitToText(*field, kWidest);
        dialog.show();
        dialog.resize(1, 1);
        EXPECT_EQ(describe(cutTexts(dialog)).empty(), c.whole);
        EXPECT_LE(field->minimumWidth(), kWidest);
        EXPECT_EQ(field->toolTip(), c.path);
    }
}
