/*
 * Turns the command line into a running window. Arguments are parsed first, so help and bad
 * options end the run before any service is built. The kept network ports are then loaded, those
 * given with --port are added, and the window is built on the finished services. Link and port
 * list share one numbering: numbers above PortList::kNetworkNumberBase are looked up among the
 * network ports, the rest among the system's.
 */
#include "program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "port_list.h"
#include "tform1.h"

namespace ampdesk {

std::optional<std::vector<std::string>> systemPortNames() {
    std::vector<std::string> names;
    for (const auto& entry : PortList::enumerate()) names.push_back(entry.name);
    return names;
}

ProgramServices::ProgramServices() {
    // The resolver keeps this, so the object must stay where it was built.
    link.setPortResolver([this](int number) -> std::optional<std::string> {
        if (number > PortList::kNetworkNumberBase) return networkPorts.addressFor(number);
        return PortList::devicePathForPort(number);
    });
}

std::optional<std::vector<std::string>> ProgramServices::portNames() const {
    // Needs no check before the dereference: systemPortNames() returns a list even when it finds
    // no ports.
    auto names = systemPortNames();
    for (const auto& entry : networkPorts.entries()) names->push_back(entry.name);
    return names;
}

int runProgram(Edition edition, const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Controls DSP power amplifiers."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Adds a network port (tcp://HOST:PORT or rfc2217://HOST:PORT) to the "
                       "port list for this run; may be given more than once."),
        QStringLiteral("URL"));
    parser.addOption(portOption);
    // parse() leaves errors and help to the code below, where process() would end the program
    // itself. It takes the first word as the program name, which the caller has removed, so one is
    // put back.
    if (!parser.parse(QStringList{QStringLiteral("ampdesk")} + arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    ProgramServices services;
    // A spoilt entry costs that port, not the start.
    for (const auto& address : services.networkPortStore.load())
        std::fprintf(stderr, "%s: skipped network port \"%s\": a bad or repeated address\n",
                     qPrintable(NetworkPortStore::fileName()), address.c_str());
    if (const long long past = services.networkPortStore.skippedPastLimit(); past > 0)
        std::fprintf(stderr, "%s: skipped %lld network port entries past the first %d\n",
                     qPrintable(NetworkPortStore::fileName()), past,
                     NetworkPortStore::kMaxKeptPorts);
    for (const QString& url : parser.values(portOption)) {
        const auto refusal = services.networkPortStore.addForThisRun(url.toStdString());
        // Only a bad address ends the run; after another refusal the start goes on.
        if (refusal == NetworkPortBook::Refusal::BadAddress) {
            std::fprintf(stderr,
                         "--port %s: not a network address (tcp://HOST:PORT or "
                         "rfc2217://HOST:PORT)\n",
                         qPrintable(url));
            return 2;
        }
    }
    // Declared after services, so it is destroyed before the services it uses.
    TForm1 window(edition, services.window());
    services.dialogs.setParent(&window);
    window.show();
    // An open port is left to the system; nothing is saved on the way out.
    return QApplication::exec();
}

}  // namespace ampdesk
