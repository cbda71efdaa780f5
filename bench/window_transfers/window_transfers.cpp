// The window's own transfer times against a real amplifier line, in real
// time, for the side-by-side table with ampctl in docs/performance.md: the
// real window with the program's services (as app/program.cpp wires them).
// After the start-up search it clicks Button8 (the full search) and times
// it; connects to the first amplifier of the port given; clicks Button4 (save
// eight groups) and times it until the save dialog asks for the file (the 20
// groups are in by then), answers it; clicks Button5 (load eight groups),
// answers its dialog with that file and times from there until the window is
// free again. Prints one "name: ms" line each.
//
//   ampdesk_window_transfers --port COM9 --file /tmp/eight.txt [--edition A|B]
//
// Run it with an amplifier on the port (ampsim --link /dev/ttyVA0 --ids 1)
// and, like every real-time run, under the shared lock; the full search
// covers every listed port, so its time for one port is best read from
// ampsim's log (bench/run_window_vs_ampctl.sh does).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

#include "../realtime_wait.h"
#include "program.h"
#include "protocol_engine.h"
#include "serial_link.h"
#include "tform1.h"

namespace {

using namespace ampdesk;

using bench::waitFor;

// Answers the next file dialog with a path, noting when it showed and when it
// was answered. The dialogs are modal: this runs inside their own loop.
class DialogAnswer {
public:
    DialogAnswer(const QElapsedTimer& clock, QString path)
        : m_clock(clock), m_path(std::move(path)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_timer.stop();
            shownAt = m_clock.nsecsElapsed();
            dialog->selectFile(m_path);
            static_cast<QDialog*>(dialog)->accept();
            answeredAt = m_clock.nsecsElapsed();
        });
        m_timer.start(2);
    }
    std::optional<qint64> shownAt;
    std::optional<qint64> answeredAt;

private:
    const QElapsedTimer& m_clock;
    QString m_path;
    QTimer m_timer;
};

double ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

int failed(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString port = QStringLiteral("COM9");
    QString file = QStringLiteral("/tmp/ampdesk-window-eight.txt");
    Edition edition = Edition::B;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--port") port = args[i + 1];
        if (args[i] == "--file") file = args[i + 1];
        if (args[i] == "--edition") edition = args[i + 1] == "A" ? Edition::A : Edition::B;
    }
    QFile::remove(file);

    ProgramServices services;
    TForm1 window(edition, services.window());
    services.dialogs.setParent(&window);
    window.show();
    ProtocolEngine& engine = window.engine();
    waitFor([&] { return engine.flags().searchRunning(); }, 3000);
    if (!waitFor([&] { return !engine.flags().searchRunning(); }, 120000))
        return failed("the start-up search did not end");

    // The full search runs its own loop inside the click.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window.Button8, Qt::LeftButton);
    if (!waitFor([&] { return !engine.flags().searchRunning(); }, 600000))
        return failed("the full search did not end");
    std::printf("window full search, every listed port: %.0f ms\n", ms(clock.nsecsElapsed()));
    std::fflush(stdout);
    QTest::qWait(500);

    const int index = window.RzComboBox1->findText(port);
    if (index < 0) return failed("the port is not in the list");
    window.RzComboBox1->setCurrentIndex(index);
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    if (!waitFor([&] { return engine.pollingRunning(); }, 5000)) {
        // The first click after the start may only have closed what was open.
        waitFor([&] { return window.Button3->isEnabled(); }, 3000);
        window.RzComboBox1->setCurrentIndex(index);
        QTest::mouseClick(window.Button3, Qt::LeftButton);
        if (!waitFor([&] { return engine.pollingRunning(); }, 5000)) return failed("not connected");
    }
    QTest::qWait(1500);

    {
        DialogAnswer answer(clock, file);
        clock.restart();
        QTest::mouseClick(window.Button4, Qt::LeftButton);
        if (!waitFor([&] { return answer.answeredAt && QFile::exists(file); }, 60000))
            return failed("the eight-group save did not end");
        std::printf("window eight-group save, click to file dialog: %.0f ms\n",
                    ms(*answer.shownAt));
        std::fflush(stdout);
    }
    waitFor([&] { return window.Button5->isEnabled(); }, 10000);
    QTest::qWait(1500);

    {
        DialogAnswer answer(clock, file);
        clock.restart();
        // The load may run its pauses inside the click: watch from a timer.
        bool locked = false;
        std::optional<qint64> freeAt;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!answer.answeredAt || freeAt) return;
            if (!window.Button5->isEnabled())
                locked = true;
            else if (locked)
                freeAt = clock.nsecsElapsed();
        });
        watch.start(2);
        QTest::mouseClick(window.Button5, Qt::LeftButton);
        if (!waitFor([&] { return freeAt.has_value(); }, 90000))
            return failed("the eight-group load did not end");
        std::printf("window eight-group load, file chosen to window free: %.0f ms\n",
                    ms(*freeAt - *answer.answeredAt));
    }
    return 0;
}
