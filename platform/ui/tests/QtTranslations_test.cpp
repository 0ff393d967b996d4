#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

TEST(QtTranslations, QtsOwnButtonsSpeakGerman) {
    ASSERT_TRUE(platform::ui::installQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // The translator belongs to the application; later tests of this program see German too,
    // as the program does.
    EXPECT_FALSE(platform::ui::installQtTranslations(*QCoreApplication::instance(), QStringLiteral("xx")));
}
