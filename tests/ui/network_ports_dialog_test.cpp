/*
 * Drives the network ports dialog and the menu item that opens it by typing and clicking, then
 * compares the dialog's table and message, the book in memory and the settings read back on their
 * own. One book lies behind both the store, through which the dialog changes ports, and names(),
 * from which the window fills its port list, so a change can be followed from the dialog to the
 * combo box. Tests that need ports in advance add them to the store before opening the dialog.
 * Each test starts from cleared settings and runs for both editions.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "edition_param.h"
#include "network_port_store.h"
#include "network_ports_dialog.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

using Refusal = NetworkPortBook::Refusal;

// What the user's configuration holds: (name, address) per kept port.
std::vector<NetworkPort> keptPorts() {
    // A separate QSettings object with the store's own names reads the values back, so the tests
    // see what was really written and not what the store believes it holds.
    QSettings settings(QString::fromLatin1(NetworkPortStore::kOrganisation),
                       QString::fromLatin1(NetworkPortStore::kApplication));
    std::vector<NetworkPort> out;
    const int n = settings.beginReadArray("networkPorts");
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        out.push_back({settings.value("name").toString().toStdString(),
                       settings.value("address").toString().toStdString()});
    }
    settings.endArray();
    return out;
}

// Clears everything under these two names, not just the networkPorts array that keptPorts() reads.
void clearSettings() {
    QSettings(QString::fromLatin1(NetworkPortStore::kOrganisation),
              QString::fromLatin1(NetworkPortStore::kApplication))
        .clear();
}

// Types text as the keyboard would, Chinese characters included.
void typeInto(QLineEdit* field, const QString& text) {
    field->clear();
    // One key event per character, with the character carried as the event's text. Key_unknown is
    // enough, because the line edit inserts the text and does not need a key code for it.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList comboEntries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// The window on the virtual clock with a book of network ports behind its
// port list, as the program has it, and the user's configuration empty.
class NetworkPortsWindow : public testing::TestWithParam<Edition> {
protected:
    NetworkPortsWindow() {
        clearSettings();
        form = std::make_unique<TForm1>(
            GetParam(),
            WindowServices{clock, dialogs, link, files, [this] { return names(); }, &store});
    }

    // What the window gets when it asks which ports exist: serial names first, then the book's
    // entries under their display names. The list is built anew on each call, so a port just added
    // is in the next answer.
    std::optional<std::vector<std::string>> names() const {
        std::vector<std::string> out = serialNames;
        for (const auto& entry : book.entries()) out.push_back(entry.name);
        return out;
    }

    // A dialog over the window, shown, its list laid out.
    std::unique_ptr<NetworkPortsDialog> openDialog() {
        // The window is the Qt parent, but the unique_ptr deletes the dialog when the test body
        // ends. That takes it off the parent's child list, so it is not deleted twice.
        auto d = std::make_unique<NetworkPortsDialog>(GetParam(), store, link, form.get());
        d->show();
        // Lets the pending layout run, since select() clicks at a cell's place in the table and
        // that is not settled before.
        QApplication::processEvents();
        return d;
    }

    static void enter(NetworkPortsDialog& d, const QString& name, const QString& address) {
        typeInto(d.networkPortName, name);
        typeInto(d.networkPortAddress, address);
    }

    // Chooses a row by a real click, so the dialog fills its fields as it would for a user.
    // visualItemRect() is in viewport coordinates, hence the click goes to the viewport and not to
    // the table. The row must exist.
    static void select(NetworkPortsDialog& d, int row) {
        QTableWidget* t = d.networkPortTable;
        const QRect cell = t->visualItemRect(t->item(row, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // One string per row, its cells joined by '|'. An empty cell still leaves its separator, so an
    // ordinary port, whose remark is empty, gives a string ending in '|'.
    static QStringList rows(const NetworkPortsDialog& d) {
        QStringList out;
        const QTableWidget* t = d.networkPortTable;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
            out << cells.join('|');
        }
        return out;
    }

    // The menu item, with the dialog driven by `use` while it is open.
    void useMenuItem(const std::function<void(NetworkPortsDialog&)>& use) {
        bool seen = false;
        // Queued before trigger(), because trigger() returns only after the modal dialog has
        // closed; the zero timer fires inside the dialog's own event loop. If the dialog is not
        // found, the ASSERT leaves just the lambda, and seen stays false.
        QTimer::singleShot(0, form.get(), [&] {
            auto* d = form->findChild<NetworkPortsDialog*>("networkPortsDialog");
            ASSERT_NE(d, nullptr);
            seen = d->isVisible() && d->isModal();
            use(*d);
            d->networkPortClose->click();
        });
        form->networkPortsItem->trigger();
        EXPECT_TRUE(seen);
        EXPECT_EQ(form->findChild<NetworkPortsDialog*>(), nullptr) << "the dialog is gone";
    }

    // Declared in order of need: link takes clock and backend, store takes book. The window comes
    // last and so is destroyed first, while everything it was given still exists.
    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend backend;
    MemoryFileStore files;
    SerialLink link{clock, backend};
    NetworkPortBook book;
    NetworkPortStore store{book};
    std::vector<std::string> serialNames{"COM3"};
    std::unique_ptr<TForm1> form;
};

TEST_P(NetworkPortsWindow, FileMenuHasTheItemBeforeExit) {
    const auto actions = form->N112->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], form->networkPortsItem);
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("networkPortsItem"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("网络端口..."));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(actions[1], form->exportGraphItem);
    EXPECT_EQ(actions[2], form->exitItem);
}

TEST_P(NetworkPortsWindow, DialogControlsAndTexts) {
    auto d = openDialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("网络端口"));
    struct Named {
        const char* name;
        QString text;
    };
    for (const Named& n : std::initializer_list<Named>{{"networkPortAdd", "添加"},
                                                       {"networkPortEdit", "修改"},
                                                       {"networkPortRemove", "删除"},
                                                       {"networkPortClose", "关闭"}}) {
        auto* b = d->findChild<QPushButton*>(n.name);
        ASSERT_NE(b, nullptr) << n.name;
        EXPECT_EQ(b->text(), n.text) << n.name;
    }
    for (const char* name :
         {"networkPortTable", "networkPortName", "networkPortAddress", "networkPortProblem",
          "networkPortHint", "networkPortNameLabel", "networkPortAddressLabel"})
        EXPECT_NE(d->findChild<QWidget*>(name), nullptr) << name;
    QStringList headings;
    for (int c = 0; c < d->networkPortTable->columnCount(); ++c)
        headings << d->networkPortTable->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"端口", "名称", "地址", "备注"}));
    // Nothing chosen yet: only adding can be done.
    EXPECT_FALSE(d->networkPortEdit->isEnabled());
    EXPECT_FALSE(d->networkPortRemove->isEnabled());
    EXPECT_TRUE(d->networkPortProblem->text().isEmpty());
}

TEST_P(NetworkPortsWindow, AddsAPortAndKeepsIt) {
    auto d = openDialog();
    enter(*d, "机架2", " tcp://10.0.0.7:4001 ");
    d->networkPortAdd->click();
    EXPECT_EQ(rows(*d), QStringList{"NET1|机架2|tcp://10.0.0.7:4001|"});
    EXPECT_TRUE(d->networkPortProblem->text().isEmpty());
    // The fields are ready for the next port.
    EXPECT_TRUE(d->networkPortName->text().isEmpty());
    EXPECT_TRUE(d->networkPortAddress->text().isEmpty());
    EXPECT_TRUE(d->changedPorts());
    EXPECT_EQ(keptPorts(), (std::vector<NetworkPort>{{"机架2", "tcp://10.0.0.7:4001"}}));

    // Without a name the list names it by its address; the address is kept
    // the canonical way.
    enter(*d, "", "RFC2217://[::1]:2217");
    d->networkPortAdd->click();
    // The scheme is lower-cased, and the missing name leaves an empty cell between two separators.
    EXPECT_EQ(rows(*d).value(1), QStringLiteral("NET2||rfc2217://[::1]:2217|"));
    EXPECT_EQ(keptPorts().size(), 2u);
    // A display name is the number followed by the name, or by the address when there is no name.
    EXPECT_EQ(names()->back(), "NET2 rfc2217://[::1]:2217");
}

TEST_P(NetworkPortsWindow, BadAddressesAreRefusedWithTheirReasonAndNothingChanges) {
    // Gives the duplicate case something to collide with. save() is needed because this port does
    // not pass through the dialog, and the settings are compared at the end.
    ASSERT_EQ(store.add("rack", "tcp://127.0.0.1:4001"), Refusal::None);
    ASSERT_TRUE(store.save());
    struct Case {
        const char* address;
        const char* message;
    };
    // The cases go through an empty text, a wrong scheme, a missing host, a missing port, an
    // unclosed bracket, a blank inside the host, the ports just outside 1 to 65535 and a
    // duplicate. The duplicate differs from the kept address in the case of its scheme alone, so
    // the comparison has to be made on the canonical form.
    const Case cases[] = {
        {"", "请输入地址，如 tcp://192.168.1.50:4001。"},
        {"COM3", "“COM3”不是网络地址: 须以 tcp:// 或 rfc2217:// 开头。"},
        {"tcp://:4001", "“tcp://:4001”缺少主机名或 IP 地址。"},
        {"tcp://host", "“tcp://host”缺少端口号，如 tcp://主机:4001。"},
        {"rfc2217://[::1",
         "“rfc2217://[::1”的主机名或 IP 地址不对 (IPv6 地址写在 [ ] 中，如 [::1])。"},
        {"tcp://ho st:4001",
         "“tcp://ho st:4001”的主机名或 IP 地址不对 (IPv6 地址写在 [ ] 中，如 [::1])。"},
        {"tcp://host:0", "“tcp://host:0”的端口号不对: 须是 1 到 65535 之间的数。"},
        {"tcp://host:65536", "“tcp://host:65536”的端口号不对: 须是 1 到 65535 之间的数。"},
        {"TCP://127.0.0.1:4001", "“TCP://127.0.0.1:4001”已在列表中: NET1 rack。"},
    };
    auto d = openDialog();
    for (const Case& c : cases) {
        enter(*d, "new", QString::fromUtf8(c.address));
        d->networkPortAdd->click();
        EXPECT_EQ(d->networkPortProblem->text(), QString::fromUtf8(c.message)) << c.address;
        // What was typed stays, to be put right.
        EXPECT_EQ(d->networkPortAddress->text(), QString::fromUtf8(c.address));
        EXPECT_EQ(rows(*d), QStringList{"NET1|rack|tcp://127.0.0.1:4001|"}) << c.address;
    }
    EXPECT_FALSE(d->changedPorts());
    EXPECT_EQ(keptPorts(), (std::vector<NetworkPort>{{"rack", "tcp://127.0.0.1:4001"}}));
    // The next good one clears the message.
    enter(*d, "new", "tcp://127.0.0.1:4002");
    d->networkPortAdd->click();
    EXPECT_TRUE(d->networkPortProblem->text().isEmpty());
    EXPECT_EQ(book.ports().size(), 2u);
}

TEST_P(NetworkPortsWindow, EditsTheSelectedPort) {
    // The two ports are added but not saved. The settings check at the end still finds both,
    // because a successful edit writes the whole list and not the edited port alone.
    ASSERT_EQ(store.add("rack", "tcp://127.0.0.1:4001"), Refusal::None);
    ASSERT_EQ(store.add("stage", "tcp://127.0.0.1:4002"), Refusal::None);
    auto d = openDialog();
    select(*d, 1);
    // The fields show the chosen port.
    EXPECT_EQ(d->networkPortName->text(), QStringLiteral("stage"));
    EXPECT_EQ(d->networkPortAddress->text(), QStringLiteral("tcp://127.0.0.1:4002"));
    EXPECT_TRUE(d->networkPortEdit->isEnabled());

    // A bad or taken address is refused.
    typeInto(d->networkPortAddress, "tcp://stage");
    d->networkPortEdit->click();
    EXPECT_EQ(d->networkPortProblem->text(),
              QStringLiteral("“tcp://stage”缺少端口号，如 tcp://主机:4001。"));
    // This address belongs to the other row, so the edit is refused. A port's own address is no
    // duplicate: a later test renames a port without touching its address, and that goes through.
    typeInto(d->networkPortAddress, "tcp://127.0.0.1:4001");
    d->networkPortEdit->click();
    EXPECT_EQ(d->networkPortProblem->text(),
              QStringLiteral("“tcp://127.0.0.1:4001”已在列表中: NET1 rack。"));
    EXPECT_FALSE(d->changedPorts());
    EXPECT_EQ(book.ports()[1], (NetworkPort{"stage", "tcp://127.0.0.1:4002"}));

    typeInto(d->networkPortName, "舞台");
    typeInto(d->networkPortAddress, "rfc2217://Stage-Box:2217");
    d->networkPortEdit->click();
    EXPECT_TRUE(d->networkPortProblem->text().isEmpty());
    EXPECT_EQ(rows(*d), (QStringList{"NET1|rack|tcp://127.0.0.1:4001|",
                                     "NET2|舞台|rfc2217://Stage-Box:2217|"}));
    EXPECT_EQ(d->networkPortTable->currentRow(), 1);
    EXPECT_TRUE(d->changedPorts());
    EXPECT_EQ(keptPorts(), (std::vector<NetworkPort>{{"rack", "tcp://127.0.0.1:4001"},
                                                     {"舞台", "rfc2217://Stage-Box:2217"}}));
}

TEST_P(NetworkPortsWindow, RemovesTheSelectedPort) {
    ASSERT_EQ(store.add("rack", "tcp://127.0.0.1:4001"), Refusal::None);
    ASSERT_EQ(store.add("stage", "tcp://127.0.0.1:4002"), Refusal::None);
    auto d = openDialog();
    select(*d, 0);
    d->networkPortRemove->click();
    // Numbers follow positions: with the first port gone, the former NET2 moves up and becomes
    // NET1.
    EXPECT_EQ(rows(*d), QStringList{"NET1|stage|tcp://127.0.0.1:4002|"});
    // The choice is dropped with the row, so a second click cannot remove the port that moved into
    // its place. The test therefore selects again below.
    EXPECT_FALSE(d->networkPortRemove->isEnabled());
    EXPECT_TRUE(d->networkPortName->text().isEmpty());
    EXPECT_EQ(keptPorts(), (std::vector<NetworkPort>{{"stage", "tcp://127.0.0.1:4002"}}));
    select(*d, 0);
    d->networkPortRemove->click();
    EXPECT_TRUE(rows(*d).isEmpty());
    EXPECT_TRUE(keptPorts().empty());
}

TEST_P(NetworkPortsWindow, PortsOfThisRunAreShownButNeitherChangedNorKept) {
    ASSERT_EQ(store.add("rack", "tcp://127.0.0.1:4001"), Refusal::None);
    ASSERT_EQ(store.addForThisRun("tcp://127.0.0.1:4009"), Refusal::None);
    auto d = openDialog();
    EXPECT_EQ(rows(*d), (QStringList{"NET1|rack|tcp://127.0.0.1:4001|",
                                     "NET2||tcp://127.0.0.1:4009|仅本次运行 (--port)"}));
    const QString refused = QStringLiteral(
        "NET2 tcp://127.0.0.1:4009 来自命令行 (--port)，只用于本次运行，不能修改或删除。");
    select(*d, 1);
    typeInto(d->networkPortName, "x");
    // click() does nothing on a disabled button, so the message also shows that the button stays
    // enabled for such a row and that the refusal comes from the attempt itself.
    d->networkPortEdit->click();
    EXPECT_EQ(d->networkPortProblem->text(), refused);
    d->networkPortRemove->click();
    EXPECT_EQ(d->networkPortProblem->text(), refused);
    EXPECT_EQ(book.ports().size(), 2u);
    EXPECT_FALSE(d->changedPorts());

    // A change to the others keeps only them.
    select(*d, 0);
    typeInto(d->networkPortName, "rack 1");
    d->networkPortEdit->click();
    // The save that follows this edit leaves out the port of this run, although both ports are in
    // the book.
    EXPECT_EQ(keptPorts(), (std::vector<NetworkPort>{{"rack 1", "tcp://127.0.0.1:4001"}}));
}

TEST_P(NetworkPortsWindow, TheConnectionsPortAndThoseBeforeItStay) {
    for (const char* address :
         {"tcp://127.0.0.1:4001", "tcp://127.0.0.1:4002", "tcp://127.0.0.1:4003"})
        ASSERT_EQ(store.add({}, address), Refusal::None);
    // A network port's number is the base plus its NET number. Setting it is enough to mark NET2
    // as in use; the link is not opened in this test.
    link.CurrentPort = NetworkPortBook::kNumberBase + 2;  // connected through NET2
    auto d = openDialog();
    EXPECT_EQ(rows(*d).value(1), QStringLiteral("NET2||tcp://127.0.0.1:4002|使用中"));
    struct Case {
        int row;
        QPushButton* NetworkPortsDialog::*button;
        const char* message;  // empty: done
    };
    // The order matters: the three refusals come first, while the rows are still as added.
    // Removing row 0 would turn NET2 into NET1 and leave the connection's number pointing at
    // another port. Editing row 0 or removing row 2 does not shift NET2, so both are let through.
    const Case cases[] = {
        {1, &NetworkPortsDialog::networkPortEdit,
         "NET2 tcp://127.0.0.1:4002 正在使用中，断开连接后才能修改或删除。"},
        {1, &NetworkPortsDialog::networkPortRemove,
         "NET2 tcp://127.0.0.1:4002 正在使用中，断开连接后才能修改或删除。"},
        {0, &NetworkPortsDialog::networkPortRemove,
         "删除 NET1 tcp://127.0.0.1:4001 会改变使用中的 NET2 tcp://127.0.0.1:4002 的编号，"
         "请断开连接后再删除。"},
        {0, &NetworkPortsDialog::networkPortEdit, ""},
        {2, &NetworkPortsDialog::networkPortRemove, ""},
    };
    for (const Case& c : cases) {
        select(*d, c.row);
        typeInto(d->networkPortName, "renamed");
        ((*d).*c.button)->click();
        EXPECT_EQ(d->networkPortProblem->text(), QString::fromUtf8(c.message)) << c.row;
    }
    // Three ports less the one removed. NET2 is still as it was added, so its refused edit left no
    // trace.
    EXPECT_EQ(book.ports().size(), 2u);
    EXPECT_EQ(book.ports()[0].name, "renamed");
    EXPECT_EQ(book.ports()[1], (NetworkPort{"", "tcp://127.0.0.1:4002"}));
}

TEST_P(NetworkPortsWindow, PortListIsRefilledAfterTheDialogWhenNoPortIsOpen) {
    form->core().connection().fillPortList();
    EXPECT_EQ(comboEntries(form->RzComboBox1), QStringList{"COM3"});
    useMenuItem([](NetworkPortsDialog& d) {
        enter(d, "rack", "tcp://127.0.0.1:4001");
        d.networkPortAdd->click();
    });
    EXPECT_EQ(comboEntries(form->RzComboBox1), (QStringList{"COM3", "NET1 rack"}));
    EXPECT_EQ(form->RzComboBox1->currentText(), QStringLiteral("NET1 rack"));

    // Looking without changing anything leaves the list and its choice.
    form->RzComboBox1->setCurrentIndex(0);
    // COM3 was chosen just before because a refill, as seen above, moves the choice to NET1 rack
    // and would be noticed.
    useMenuItem([](NetworkPortsDialog&) {});
    EXPECT_EQ(form->RzComboBox1->currentText(), QStringLiteral("COM3"));
}

TEST_P(NetworkPortsWindow, AnOpenPortKeepsItsListUntilTheDisconnect) {
    // The start-up search first, over a port that is not there: it would
    // hold the port watches back.
    form->core().connection().fillPortList();
    clock.advance(10);
    ASSERT_FALSE(form->engine().flags().searchRunning());
    backend.addDevice("/dev/ttyVA3");
    link.setPortResolver([](int n) -> std::optional<std::string> {
        if (n == 3) return "/dev/ttyVA3";
        return std::nullopt;
    });
    link.CurrentPort = 3;
    link.Open();
    ASSERT_TRUE(link.PortOpen());
    useMenuItem([](NetworkPortsDialog& d) {
        enter(d, "rack", "tcp://127.0.0.1:4001");
        d.networkPortAdd->click();
    });
    // The book already has the new port, but the list is left alone while the link is open.
    EXPECT_EQ(comboEntries(form->RzComboBox1), QStringList{"COM3"});
    EXPECT_TRUE(link.PortOpen());
    // Closed, the port watch brings the list up to date on its next tick.
    link.Close();
    clock.advance(3000);
    EXPECT_EQ(comboEntries(form->RzComboBox1), (QStringList{"COM3", "NET1 rack"}));
}

TEST_P(NetworkPortsWindow, WithoutNetworkPortsTheItemIsDisabled) {
    // A second window on the fixture's services, with the store left out of the braces so that
    // this member keeps its default. The fixture's own window was given a store, and its item is
    // enabled.
    TForm1 bare(GetParam(), WindowServices{clock, dialogs, link, files, [] {
                                               return std::optional<std::vector<std::string>>(
                                                   std::vector<std::string>{});
                                           }});
    EXPECT_FALSE(bare.networkPortsItem->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, NetworkPortsWindow, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
