#include "platform/testing/TextFitCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QAbstractItemDelegate>
#include <QIcon>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "platform/edit/DateEdit.h"
#include "platform/edit/NumberEdit.h"

using platform::testing::cutTexts;
using platform::testing::describe;

namespace {

// A dialog laid out as the program's dialogs are, with one widget squeezed by a fixed width.
struct Fixture {
    QDialog dialog;
    QGridLayout* layout = new QGridLayout(&dialog);
    QTabWidget* tabs = new QTabWidget;
    QWidget* secondPage = new QWidget;
    Fixture() {
        layout->addWidget(new QLabel(QStringLiteral("Straße:")), 0, 0);
        auto* street = new QLineEdit(QStringLiteral("Hütteldorfer Straße 12/4"));
        street->setMinimumWidth(street->fontMetrics().horizontalAdvance(street->text()) + 40);
        layout->addWidget(street, 0, 1);
        auto* price = new NumberEdit;
        price->setFormat(6, 2);
        price->setValue(1250);
        layout->addWidget(price, 1, 1);
        layout->addWidget(new QPushButton(QStringLiteral("&Übernehmen")), 2, 1);
        tabs->addTab(new QWidget, QStringLiteral("Erste"));
        new QVBoxLayout(secondPage);
        tabs->addTab(secondPage, QStringLiteral("Zweite"));
        layout->addWidget(tabs, 3, 0, 1, 2);
    }
};

// Rows of a list that its box draws itself, column beside column: they need `width` pixels.
class WideRows : public QAbstractItemDelegate {
public:
    WideRows(int width, QObject* parent) : QAbstractItemDelegate(parent), width_(width) {}
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {width_, 16}; }

private:
    int width_;
};

// An amount field that asks for room for its largest value: its own wider hint is no overhead.
class WideAmount : public NumberEdit {
public:
    QSize sizeHint() const override { return NumberEdit::sizeHint() + QSize(200, 0); }
};

}  // namespace

TEST(TextFitCheck, FindsEachKindOfWidgetNarrowerThanItsText) {
    struct Case {
        const char* name;
        std::function<QWidget*(Fixture&)> squeeze;  // adds or narrows one widget, returns it
        const char* cutText;                        // what the check must name
    };
    const Case cases[] = {
        {"label", [](Fixture& f) {
             auto* l = new QLabel(QStringLiteral("Beitragsgrundlage für Sonderzahlungen"));
             l->setFixedWidth(60);
             f.layout->addWidget(l, 4, 0);
             return l;
         }, "Beitragsgrundlage für Sonderzahlungen"},
        {"check box", [](Fixture& f) {
             auto* c = new QCheckBox(QStringLiteral("&Alleinverdienerabsetzbetrag"));
             c->setFixedWidth(70);
             f.layout->addWidget(c, 4, 0);
             return c;
         }, "Alleinverdienerabsetzbetrag"},
        {"text field with its value", [](Fixture& f) {
             auto* e = new QLineEdit(QStringLiteral("Hütteldorfer Straße 12/4"));
             e->setFixedWidth(90);
             f.layout->addWidget(e, 4, 1);
             return e;
         }, "Hütteldorfer Straße 12/4"},
        {"amount field too narrow for its largest value", [](Fixture& f) {
             auto* e = new NumberEdit;
             e->setFormat(6, 2);
             e->setValue(5);
             e->setFixedWidth(60);
             f.layout->addWidget(e, 4, 1);
             return e;
         }, "-999.999,99"},
        {"date field", [](Fixture& f) {
             auto* e = new DateEdit;
             e->setFixedWidth(40);
             f.layout->addWidget(e, 4, 1);
             return e;
         }, "28.08.2088"},
        {"combo box entry", [](Fixture& f) {
             auto* c = new QComboBox;
             c->addItems({QStringLiteral("A1"), QStringLiteral("Angestellter Vollversicherung")});
             c->setFixedWidth(70);
             f.layout->addWidget(c, 4, 1);
             return c;
         }, "Angestellter Vollversicherung"},
        {"list column", [](Fixture& f) {
             auto* t = new QTreeWidget;
             t->setColumnCount(2);
             t->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Beschreibung")});
             t->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("D1"), QStringLiteral("Angestellte")}));
             t->setColumnWidth(0, 20);
             f.layout->addWidget(t, 4, 0, 1, 2);
             return t;
         }, "Symbol"},
        {"list column running past the list's edge", [](Fixture& f) {
             auto* t = new QTreeWidget;
             t->setColumnCount(2);
             t->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ort")});
             t->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Berger"), QStringLiteral("Deutsch-Wagram")}));
             t->setFixedWidth(200);
             t->setColumnWidth(0, 150);
             t->setColumnWidth(1, 150);
             f.layout->addWidget(t, 4, 0, 1, 2);
             return t;
         }, "Deutsch-Wagram"},
        {"entry of a plain list wider than the list", [](Fixture& f) {
             auto* l = new QListWidget;
             l->addItem(QStringLiteral("Finanzamt für Gebühren, Verkehrsteuern und Glücksspiel"));
             l->setFixedWidth(120);
             f.layout->addWidget(l, 4, 0, 1, 2);
             return l;
         }, "Finanzamt für Gebühren, Verkehrsteuern und Glücksspiel"},
        {"tool button that shows its text", [](Fixture& f) {
             auto* b = new QToolButton;
             b->setText(QStringLiteral("Aktualisieren"));
             b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
             b->setFixedWidth(30);
             f.layout->addWidget(b, 4, 1);
             return b;
         }, "Aktualisieren"},
        {"row of a list the box draws itself", [](Fixture& f) {
             auto* c = new QComboBox;
             c->setItemDelegate(new WideRows(400, c));
             c->addItems({QStringLiteral("D1")});
             f.layout->addWidget(c, 4, 1);
             return c;
         }, "D1 (its row in the opened list)"},
        {"label on a tab page not shown", [](Fixture& f) {
             auto* l = new QLabel(QStringLiteral("Werte aus Vormonaten"));
             l->setFixedWidth(30);
             f.secondPage->layout()->addWidget(l);
             return l;
         }, "Werte aus Vormonaten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture whole;
        EXPECT_EQ(describe(cutTexts(whole.dialog)), "");

        Fixture squeezed;
        QWidget* narrow = c.squeeze(squeezed);
        const auto cut = cutTexts(squeezed.dialog);
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(cut[0].text, QString::fromUtf8(c.cutText)) << describe(cut);
        for (const auto& each : cut) {
            EXPECT_EQ(each.where, platform::testing::detail::whereOf(*narrow)) << describe(cut);
            EXPECT_GT(each.needed, each.room);
        }
    }
}

TEST(TextFitCheck, NamesNothingThatIsShownWhole) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> add;
    };
    const Case cases[] = {
        {"tool button showing only its image", [](Fixture& f) {
             auto* b = new QToolButton;
             QPixmap image(16, 16);
             image.fill(Qt::darkBlue);
             b->setIcon(QIcon(image));
             b->setText(QStringLiteral("Aktualisieren"));
             b->setToolButtonStyle(Qt::ToolButtonIconOnly);
             f.layout->addWidget(b, 4, 1);
         }},
        {"amount field with a wide size hint of its own", [](Fixture& f) {
             auto* e = new WideAmount;
             e->setFormat(7, 2);
             e->setFixedWidth(e->QLineEdit::sizeHint().width());
             f.layout->addWidget(e, 4, 1);
         }},
        {"list of a tab not raised, left without room", [](Fixture& f) {
             // As a docked pane tabbed behind another: not hidden, but out of its holder's area.
             auto* holder = new QWidget;
             holder->setFixedSize(100, 40);
             auto* l = new QListWidget(holder);
             l->addItem(QStringLiteral("Finanzamt für Gebühren, Verkehrsteuern und Glücksspiel"));
             l->setGeometry(0, 50, 60, 40);
             f.layout->addWidget(holder, 4, 0);
         }},
        {"list the box draws itself, opened wide enough", [](Fixture& f) {
             auto* c = new QComboBox;
             c->setItemDelegate(new WideRows(300, c));
             c->view()->setMinimumWidth(340);
             c->addItems({QStringLiteral("D1")});
             f.layout->addWidget(c, 4, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        c.add(fixture);
        EXPECT_EQ(describe(cutTexts(fixture.dialog)), "");
    }
}

// A text that grows while the window is shown widens it, box by box, before anyone looks.
TEST(TextFitCheck, WaitsForTheLayoutsToTakeInAGrownText) {
    Fixture fixture;
    auto* outer = new QGroupBox(QStringLiteral("Beträge in EUR"));
    auto* inner = new QGroupBox(QStringLiteral("Ergebnis"));
    auto* label = new QLabel(QStringLiteral("Abschlag"));
    (new QVBoxLayout(inner))->addWidget(label);
    (new QVBoxLayout(outer))->addWidget(inner);
    fixture.layout->addWidget(outer, 4, 0, 1, 2);
    fixture.dialog.show();
    QApplication::processEvents();
    label->setText(QStringLiteral("- 25 % Abschlag Betriebskosten zahlt Arbeitnehmer, Hütteldorfer Straße 123/4/15"));
    EXPECT_EQ(describe(cutTexts(fixture.dialog)), "");
}

// A title bar holds the window's icon, its title and its buttons: the three the desktops draw on
// a dialog as on a plain window (and help where it asks for it), only those asked for on a window
// that customises its bar. A title that does not fit between icon and buttons is named.
TEST(TextFitCheck, FindsATitleItsTitleBarCuts) {
    const QString title = QStringLiteral("Tarvenza - Export Dienstnehmerstammdaten");
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(title);
    constexpr int kIcon = 32;
    constexpr int kButton = 46;
    const struct {
        const char* name;
        Qt::WindowFlags flags;
        int width;
        bool cut;
    } cases[] = {
        // The desktops draw minimise, maximise and close on a dialog too, whatever its hints ask.
        {"dialog with room for one button", Qt::Dialog, text + kIcon + kButton, true},
        {"dialog just wide enough", Qt::Dialog, text + kIcon + 3 * kButton, false},
        {"dialog a pixel narrower", Qt::Dialog, text + kIcon + 3 * kButton - 1, true},
        {"dialog with a help button", Qt::Dialog | Qt::WindowContextHelpButtonHint, text + kIcon + 3 * kButton, true},
        {"dialog with room for its help button too", Qt::Dialog | Qt::WindowContextHelpButtonHint,
         text + kIcon + 4 * kButton, false},
        {"plain window with room for one button", Qt::Window, text + kIcon + kButton, true},
        {"plain window with room for its three buttons", Qt::Window, text + kIcon + 3 * kButton, false},
        {"dialog whose bar has a close button alone",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, text + kIcon + kButton,
         false},
        {"tool window whose bar has no buttons", Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
         text + kIcon, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window(nullptr, c.flags);
        window.setWindowTitle(title);
        window.show();
        QApplication::processEvents();
        // The widths are the frame's: the window's own less what the frame adds.
        window.setFixedWidth(c.width - (window.frameGeometry().width() - window.width()));
        QApplication::processEvents();
        ASSERT_EQ(window.frameGeometry().width(), c.width);
        EXPECT_EQ(platform::testing::cutTitle(window).empty(), !c.cut);
        EXPECT_EQ(describe(cutTexts(window)).find("(its title bar)") != std::string::npos, c.cut);
    }
}
