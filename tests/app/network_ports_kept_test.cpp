#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include "network_ports_dialog.h"
#include "program.h"
#include "tform1.h"

namespace ampdesk {
namespace {

// The user's configuration as the programs open it; a temporary one in the
// tests (see qt_test_main.cpp).
std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QString::fromLatin1(NetworkPortStore::kOrganisation),
                                       QString::fromLatin1(NetworkPortStore::kApplication));
}

void writeKept(const std::vector<std::pair<QString, QString>>& entries) {
    auto s = userSettings();
    s->clear();
    s->beginWriteArray("networkPorts");
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        s->setArrayIndex(i);
        s->setValue("name", entries[static_cast<std::size_t>(i)].first);
        s->setValue("address", entries[static_cast<std::size_t>(i)].second);
    }
    s->endArray();
}

TEST(KeptNetworkPorts, BothEditionsKeepThemInOneFileOutsideTheHomeInTests) {
    const QString file = NetworkPortStore::fileName();
    EXPECT_TRUE(file.endsWith("/AmpDesk/ampdesk.conf")) << file.toStdString();
    EXPECT_FALSE(file.startsWith(QDir::homePath() + "/")) << file.toStdString();
}

// Added in the dialog in one run, listed and opened by number in the next.
TEST(KeptNetworkPorts, ComeBackAfterARestart) {
    userSettings()->clear();
    {
        ProgramServices run;
        EXPECT_TRUE(run.networkPortStore.load().empty());
        ASSERT_EQ(run.networkPortStore.addForThisRun("tcp://127.0.0.1:4009"),
                  NetworkPortBook::Refusal::None);
        NetworkPortsDialog dialog(Edition::B, run.networkPortStore, run.link);
        dialog.networkPortName->setText(QStringLiteral("机架 2"));
        dialog.networkPortAddress->setText(QStringLiteral("tcp://127.0.0.1:4001"));
        dialog.networkPortAdd->click();
        ASSERT_TRUE(dialog.changedPorts());
    }
    ProgramServices next;
    EXPECT_TRUE(next.networkPorts.ports().empty()) << "nothing before the load";
    EXPECT_TRUE(next.networkPortStore.load().empty());
    // This run's port from the command line is gone; the kept one is NET1.
    EXPECT_EQ(next.networkPorts.ports(),
              (std::vector<NetworkPort>{{"机架 2", "tcp://127.0.0.1:4001"}}));
    EXPECT_EQ(next.portNames()->back(), "NET1 机架 2");
    EXPECT_EQ(next.networkPorts.addressFor(NetworkPortBook::kNumberBase + 1),
              "tcp://127.0.0.1:4001");
}

TEST(KeptNetworkPorts, DamagedEntriesAreSkipped) {
    writeKept({{"good", "tcp://10.0.0.7:4001"},
               {"no port", "tcp://host"},
               {"twice", "TCP://10.0.0.7:4001"},
               {"no address", ""},
               {"open bracket", "rfc2217://[::1"},
               {"also good", "rfc2217://[::1]:2217"}});
    ProgramServices run;
    EXPECT_EQ(
        run.networkPortStore.load(),
        (std::vector<std::string>{"tcp://host", "TCP://10.0.0.7:4001", "", "rfc2217://[::1"}));
    EXPECT_EQ(run.networkPorts.ports(),
              (std::vector<NetworkPort>{{"good", "tcp://10.0.0.7:4001"},
                                        {"also good", "rfc2217://[::1]:2217"}}));
}

// A list spoilt to claim two billion entries: the first 256 indexes are
// read (one good, the rest empty and passed over), the rest only counted.
TEST(KeptNetworkPorts, AListClaimingBillionsIsReadOnlyToItsLimit) {
    writeKept({{"good", "tcp://10.0.0.7:4001"}});
    userSettings()->setValue("networkPorts/size", 2000000000);
    ProgramServices run;
    EXPECT_TRUE(run.networkPortStore.load().empty());
    EXPECT_EQ(run.networkPortStore.skippedPastLimit(),
              2000000000LL - NetworkPortStore::kMaxKeptPorts);
    EXPECT_EQ(run.networkPorts.ports(),
              (std::vector<NetworkPort>{{"good", "tcp://10.0.0.7:4001"}}));
}

// The program as main runs it: the kept ports and then this run's fill the
// port list at the start, and the run keeps nothing of its own.
TEST(KeptNetworkPorts, ProgramListsKeptPortsThenThoseOfTheCommandLine) {
    writeKept({{"rack", "tcp://127.0.0.1:4001"}});
    QStringList listed;
    QTimer::singleShot(300, [&] {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TForm1*>(w)) {
                for (int i = 0; i < form->RzComboBox1->count(); ++i)
                    listed << form->RzComboBox1->itemText(i);
                form->close();
                return;
            }
        QApplication::exit(99);
    });
    EXPECT_EQ(runProgram(Edition::B,
                         {"--port", "tcp://127.0.0.1:4009", "--port", "tcp://127.0.0.1:4001"}),
              0);
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed.mid(listed.size() - 2),
              (QStringList{"NET1 rack", "NET2 tcp://127.0.0.1:4009"}));
    auto s = userSettings();
    EXPECT_EQ(s->beginReadArray("networkPorts"), 1);
    s->setArrayIndex(0);
    EXPECT_EQ(s->value("address").toString(), QStringLiteral("tcp://127.0.0.1:4001"));
    s->endArray();
}

}  // namespace
}  // namespace ampdesk
