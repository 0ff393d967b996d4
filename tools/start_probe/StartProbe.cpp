// Preloaded into a program (LD_PRELOAD) by the smoke test of an installation. Every window the
// program shows is written to the standard error as one line
//   start-probe: <class> | <title> | <text of a message box>
// and, a moment later, closed as its close button would close it: a question takes its escape
// answer, a main window ends the program. So the program ends by itself after what it shows.
// TARV_START_PROBE_SHOT=<file.png> keeps a picture of the first window.

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class StartProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->property(kSeen).toBool()) return false;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
        window->setProperty(kSeen, true);
        QTimer::singleShot(300, window, [this, window = QPointer<QWidget>(window)] {
            if (window && window->isVisible()) Close(*window);
        });
        return false;
    }

private:
    void Close(QWidget& window) {
        QString text;
        if (const auto* box = qobject_cast<const QMessageBox*>(&window)) text = box->text();
        std::fprintf(stderr, "start-probe: %s | %s | %s\n", window.metaObject()->className(),
                     qUtf8Printable(window.windowTitle()), qUtf8Printable(text.simplified()));
        std::fflush(stderr);
        const QString shot = qEnvironmentVariable("TARV_START_PROBE_SHOT");
        if (!m_shotTaken && !shot.isEmpty()) {
            m_shotTaken = true;
            if (!window.grab().save(shot)) std::fprintf(stderr, "start-probe: no picture in %s\n", qUtf8Printable(shot));
        }
        window.close();
        // A box without an escape answer refuses the close button; the dialog is then rejected.
        if (window.isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(&window)) dialog->reject();
        }
    }

    static constexpr const char* kSeen = "startProbeSeen";
    bool m_shotTaken = false;
};

void InstallStartProbe() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new StartProbe(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallStartProbe)
