// Click-to-connected against a real amplifier line, in real time: the real
// window with the program's own services (Qt scheduler, serial backend,
// dialogs, files), as app/program.cpp wires them. It waits for the start-up
// search to end, chooses the port given (COM130 is /dev/ttyVA9), and then,
// several times, clicks Button3 and measures until the handshake has ended
// (the name reply handled and polling started), then disconnects and waits
// out the button's 2 s lock. Prints each time and the median in ms.
//
//   ampdesk_connect_time [--port COM130] [--runs 5] [--edition A|B]
//
// Run it with an amplifier on the port (ampsim --link /dev/ttyVA9) and, like
// every real-time run, under the shared lock.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../realtime_wait.h"
#include "desk_core.h"
#include "program.h"
#include "protocol_engine.h"
#include "serial_link.h"
#include "tform1.h"

namespace {

using namespace ampdesk;

using bench::waitFor;

void pause(int ms) {
    waitFor([] { return false; }, ms);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString port = QStringLiteral("COM130");
    int runs = 5;
    Edition edition = Edition::A;
    const QStringList args = QCoreApplication::arguments();
    QString network;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--port") port = args[i + 1];
        if (args[i] == "--network") network = args[i + 1];
        if (args[i] == "--runs") runs = std::max(1, args[i + 1].toInt());
        if (args[i] == "--edition") edition = args[i + 1] == "B" ? Edition::B : Edition::A;
    }

    ProgramServices services;
    // A network port instead: NET1, the only one.
    if (!network.isEmpty()) {
        if (services.networkPorts.add({}, network.toStdString()) !=
            NetworkPortBook::Refusal::None) {
            std::fprintf(stderr, "%s is not a network address\n", qPrintable(network));
            return 1;
        }
        port = QString::fromStdString(services.networkPorts.entries().front().name);
    }
    TForm1 window(edition, services.window());
    services.dialogs.setParent(&window);
    window.show();

    ProtocolEngine& engine = window.engine();
    // The start-up search begins shortly after the window; let it run out.
    waitFor([&] { return engine.flags().searchRunning(); }, 3000);
    if (!waitFor([&] { return !engine.flags().searchRunning(); }, 60000)) {
        std::fprintf(stderr, "the start-up search did not end\n");
        return 1;
    }
    pause(500);

    const int index = window.RzComboBox1->findText(port);
    if (index < 0) {
        std::fprintf(stderr, "%s is not in the port list\n", qPrintable(port));
        return 1;
    }
    window.RzComboBox1->setCurrentIndex(index);

    auto connected = [&] { return engine.pollingRunning(); };
    // The first use of the button after the start disconnects (nothing is
    // open); afterwards it reads "disconnected".
    if (services.link.PortOpen() || !window.RzComboBox1->isEnabled()) {
        std::fprintf(stderr, "a port is open after the start-up search\n");
        return 1;
    }
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    waitFor([&] { return window.Button3->isEnabled(); }, 3000);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        window.RzComboBox1->setCurrentIndex(window.RzComboBox1->findText(port));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window.Button3, Qt::LeftButton);
        if (!waitFor(connected, 5000)) {
            std::fprintf(stderr, "run %d: not connected within 5 s\n", run + 1);
            return 1;
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        times.push_back(ms);
        std::printf("run %d: %.1f ms\n", run + 1, ms);
        std::fflush(stdout);
        // Disconnect once the button's lock is over, and wait out the next.
        waitFor([&] { return window.Button3->isEnabled(); }, 3000);
        QTest::mouseClick(window.Button3, Qt::LeftButton);
        waitFor([&] { return window.Button3->isEnabled() && !services.link.PortOpen(); }, 3000);
        pause(200);
    }
    std::sort(times.begin(), times.end());
    std::printf("median: %.1f ms (%d runs, min %.1f, max %.1f)\n", times[times.size() / 2], runs,
                times.front(), times.back());
    return 0;
}
