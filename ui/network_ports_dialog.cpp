/*
 * A modal dialog that lists the network ports and lets the user add, edit and remove them. The
 * table is a copy of the store's book, rebuilt by showPorts, and a row number is also the book
 * index. The click handlers ask the store for the change; a refusal is explained in the problem
 * line, while a success redraws the table and calls changed(), which saves at once. Closing the
 * dialog therefore neither applies nor undoes anything. Ports in use by the connection or given
 * for this run are protected by whyUnchangeable before an edit or removal reaches the store.
 */
#include "network_ports_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <variant>

#include "edition_texts.h"
#include "network_address.h"
#include "network_port_store.h"
#include "serial_link.h"

namespace ampdesk {

namespace {

// The order matches the cells array in showPorts, and kColumns, being last, is the number of
// columns.
enum Column { kPortColumn, kNameColumn, kAddressColumn, kNoteColumn, kColumns };

// The parent owns the button and deletes it.
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in a field must not press a button the user did not mean.
    b->setAutoDefault(false);
    return b;
}

// Gives the text with its place for the address still open; refusalText fills it in. The return
// after the switch covers a value outside the enumerators.
QString problemText(AddressProblem problem, Edition edition) {
    switch (problem) {
        case AddressProblem::NotNetwork:
            return texts::kAddressNotNetwork.in(edition);
        case AddressProblem::MissingHost:
            return texts::kAddressMissingHost.in(edition);
        case AddressProblem::BadHost:
            return texts::kAddressBadHost.in(edition);
        case AddressProblem::MissingPort:
            return texts::kAddressMissingPort.in(edition);
        case AddressProblem::BadPort:
            return texts::kAddressBadPort.in(edition);
    }
    return texts::kAddressNotNetwork.in(edition);
}

}  // namespace

NetworkPortsDialog::NetworkPortsDialog(Edition edition, NetworkPortStore& store,
                                       const SerialLink& link, QWidget* parent)
    : QDialog(parent), m_edition(edition), m_store(store), m_link(link) {
    setObjectName("networkPortsDialog");
    setWindowTitle(texts::kNetworkPortsTitle.in(edition));
    setModal(true);

    networkPortTable = new QTableWidget(0, kColumns, this);
    networkPortTable->setObjectName("networkPortTable");
    QStringList headings;
    for (const EditionText& t : texts::kNetworkPortHeading) headings << t.in(edition);
    networkPortTable->setHorizontalHeaderLabels(headings);
    networkPortTable->verticalHeader()->hide();
    networkPortTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    networkPortTable->setSelectionMode(QAbstractItemView::SingleSelection);
    networkPortTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves between the controls, not between the cells.
    networkPortTable->setTabKeyNavigation(false);
    // The note column takes whatever width the fixed columns leave.
    networkPortTable->horizontalHeader()->setStretchLastSection(true);
    networkPortTable->setColumnWidth(kPortColumn, 56);
    networkPortTable->setColumnWidth(kNameColumn, 110);
    networkPortTable->setColumnWidth(kAddressColumn, 190);

    networkPortName = new QLineEdit(this);
    networkPortName->setObjectName("networkPortName");
    networkPortAddress = new QLineEdit(this);
    networkPortAddress->setObjectName("networkPortAddress");
    networkPortAddress->setPlaceholderText(QStringLiteral("tcp://192.168.1.50:4001"));
    auto* nameLabel = new QLabel(texts::kNetworkPortNameLabel.in(edition), this);
    nameLabel->setObjectName("networkPortNameLabel");
    // A buddy receives the focus when the label's shortcut key is pressed, if its text defines
    // one.
    nameLabel->setBuddy(networkPortName);
    auto* addressLabel = new QLabel(texts::kNetworkPortAddressLabel.in(edition), this);
    addressLabel->setObjectName("networkPortAddressLabel");
    addressLabel->setBuddy(networkPortAddress);
    networkPortHint = new QLabel(texts::kNetworkPortHint.in(edition), this);
    networkPortHint->setObjectName("networkPortHint");
    networkPortProblem = new QLabel(this);
    networkPortProblem->setObjectName("networkPortProblem");
    networkPortProblem->setWordWrap(true);
    // palette() yields a copy, so the change has no effect until it is set back on the label.
    QPalette red = networkPortProblem->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    networkPortProblem->setPalette(red);

    networkPortAdd = dialogButton(this, "networkPortAdd", texts::kNetworkPortAdd.in(edition));
    networkPortEdit = dialogButton(this, "networkPortEdit", texts::kNetworkPortEdit.in(edition));
    networkPortRemove =
        dialogButton(this, "networkPortRemove", texts::kNetworkPortRemove.in(edition));
    networkPortClose = dialogButton(this, "networkPortClose", texts::kNetworkPortClose.in(edition));

    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(networkPortName, 0, 1);
    fields->addWidget(addressLabel, 1, 0);
    fields->addWidget(networkPortAddress, 1, 1);
    fields->addWidget(networkPortHint, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {networkPortAdd, networkPortEdit, networkPortRemove})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(networkPortClose);
    // Passing the dialog installs this as its layout. The two inner layouts have no owner until
    // addLayout hands them over.
    auto* page = new QVBoxLayout(this);
    page->addWidget(networkPortTable);
    page->addLayout(fields);
    page->addWidget(networkPortProblem);
    page->addLayout(buttons);

    // The keyboard's way: the fields first, then the buttons, then the list.
    setTabOrder(networkPortName, networkPortAddress);
    // Each call links one pair, so it has to start at the control where the previous call ended.
    setTabOrder(networkPortAddress, networkPortAdd);
    setTabOrder(networkPortAdd, networkPortEdit);
    setTabOrder(networkPortEdit, networkPortRemove);
    setTabOrder(networkPortRemove, networkPortClose);
    setTabOrder(networkPortClose, networkPortTable);

    connect(networkPortAdd, &QPushButton::clicked, this, &NetworkPortsDialog::addClick);
    connect(networkPortEdit, &QPushButton::clicked, this, &NetworkPortsDialog::editClick);
    connect(networkPortRemove, &QPushButton::clicked, this, &NetworkPortsDialog::removeClick);
    connect(networkPortClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(networkPortTable, &QTableWidget::itemSelectionChanged, this,
            &NetworkPortsDialog::selectionChanged);

    // The first fill has no selection, which also disables Edit and Remove.
    showPorts(std::nullopt);
    resize(560, 340);
    networkPortName->setFocus();
}

std::optional<std::size_t> NetworkPortsDialog::selectedRow() const {
    // The table allows a single selected row, so the first is the whole selection.
    const auto rows = networkPortTable->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
}

std::optional<std::size_t> NetworkPortsDialog::portInUse() const {
    // CurrentPort keeps the connection's port number until the disconnect.
    const int k = m_link.CurrentPort - NetworkPortBook::kNumberBase;
    // Network ports are numbered from kNumberBase + 1: a CurrentPort of kNumberBase + 3 gives k =
    // 3 and index 2. Anything below 1 is not a network port. The index is not checked against the
    // book here, so callers must do that before using it.
    if (k < 1) return std::nullopt;
    return static_cast<std::size_t>(k - 1);
}

// The index must be within the book, as the access is unchecked. List numbers count from 1, so
// index 0 is passed as 1.
QString NetworkPortsDialog::listName(std::size_t index) const {
    return QString::fromStdString(
        NetworkPortBook::listName(static_cast<int>(index) + 1, m_store.book().ports()[index]));
}

void NetworkPortsDialog::showPorts(std::optional<std::size_t> selected) {
    // Rebuilding clears and sets the selection. Unblocked, that would run selectionChanged, which
    // overwrites the input fields and clears the problem line. Since the signal is held back, the
    // buttons are updated by hand at the end.
    const QSignalBlocker quiet(networkPortTable);
    const auto& ports = m_store.book().ports();
    const auto inUse = portInUse();
    networkPortTable->clearSelection();
    networkPortTable->setRowCount(static_cast<int>(ports.size()));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        QString note;
        if (m_store.isForThisRunOnly(i)) note = texts::kNetworkPortThisRun.in(m_edition);
        // Comes second so that it wins for a port that is both in use and for this run. An empty
        // optional equals no index, so without a network connection no row gets this note.
        if (inUse == i) note = texts::kNetworkPortInUse.in(m_edition);
        const QString cells[kColumns] = {QStringLiteral("NET%1").arg(i + 1),
                                         QString::fromStdString(ports[i].name),
                                         QString::fromStdString(ports[i].address), note};
        // The table takes ownership of the new item and deletes the one it replaces.
        for (int c = 0; c < kColumns; ++c)
            networkPortTable->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
    }
    // A selection past the end is ignored and leaves the table without one.
    if (selected && *selected < ports.size())
        networkPortTable->selectRow(static_cast<int>(*selected));
    const bool any = selectedRow().has_value();
    networkPortEdit->setEnabled(any);
    networkPortRemove->setEnabled(any);
}

void NetworkPortsDialog::selectionChanged() {
    const auto row = selectedRow();
    networkPortEdit->setEnabled(row.has_value());
    networkPortRemove->setEnabled(row.has_value());
    showProblem({});
    // With nothing selected the fields keep their text, so a half-typed entry is not lost.
    if (!row) return;
    const NetworkPort& port = m_store.book().ports()[*row];
    networkPortName->setText(QString::fromStdString(port.name));
    networkPortAddress->setText(QString::fromStdString(port.address));
}

QString NetworkPortsDialog::refusalText(NetworkPortBook::Refusal refusal,
                                        const QString& address) const {
    switch (refusal) {
        case NetworkPortBook::Refusal::None:
            return {};
        case NetworkPortBook::Refusal::Full:
            return texts::kNetworkPortsFull.in(m_edition).arg(NetworkPortBook::kMaxPorts);
        case NetworkPortBook::Refusal::SameAddress: {
            // The book compares and keeps canonical addresses, so the typed text is parsed and its
            // canonical form is looked up. That finds the holder even when the user spelt the
            // address differently.
            const auto parsed = parseNetworkAddress(address.toStdString());
            const auto* good = std::get_if<NetworkAddress>(&parsed);
            const auto& ports = m_store.book().ports();
            for (std::size_t i = 0; good && i < ports.size(); ++i)
                if (ports[i].address == good->text())
                    return texts::kAddressTaken.in(m_edition).arg(address, listName(i));
            // Reached when no entry matches; the message then goes out without a port name.
            return texts::kAddressTaken.in(m_edition).arg(address, QString());
        }
        case NetworkPortBook::Refusal::BadAddress:
            break;
    }
    // An empty field gets its own message. Otherwise the address is parsed again, because the
    // refusal tells that it is bad but not why. If the parse finds no problem, NotNetwork stands
    // in.
    if (address.isEmpty()) return texts::kAddressMissing.in(m_edition);
    const auto parsed = parseNetworkAddress(address.toStdString());
    const auto* problem = std::get_if<AddressProblem>(&parsed);
    return problemText(problem ? *problem : AddressProblem::NotNetwork, m_edition).arg(address);
}

// Returns the reason as text for the user, or an empty string when the change may go ahead.
// removing adds the rule about entries that come before the port in use.
QString NetworkPortsDialog::whyUnchangeable(std::size_t index, bool removing) const {
    if (m_store.isForThisRunOnly(index))
        return texts::kPortThisRunOnly.in(m_edition).arg(listName(index));
    const auto inUse = portInUse();
    // Besides the case of no connection, this stops an index beyond the book, which listName could
    // not look up.
    if (!inUse || *inUse >= m_store.book().ports().size()) return {};
    // The connection's port is known by its number and its entry in the
    // port list; removing one before it would renumber it.
    if (index == *inUse) return texts::kPortInUse.in(m_edition).arg(listName(index));
    // With index 2 in use, removing index 0 would shift it to 1 and is refused, while removing
    // index 3 moves nothing before it. Editing index 0 is allowed because it keeps the numbering.
    if (removing && index < *inUse)
        return texts::kPortBeforeInUse.in(m_edition).arg(listName(index), listName(*inUse));
    return {};
}

void NetworkPortsDialog::addClick() {
    const QString address = networkPortAddress->text().trimmed();
    const auto refusal =
        m_store.add(networkPortName->text().trimmed().toStdString(), address.toStdString());
    if (refusal != NetworkPortBook::Refusal::None) {
        // The fields stay as typed so that the user can correct them and try again.
        showProblem(refusalText(refusal, address));
        return;
    }
    networkPortName->clear();
    networkPortAddress->clear();
    // The table is redrawn before changed(), which has the last word on the problem line.
    showPorts(std::nullopt);
    changed();
}

void NetworkPortsDialog::editClick() {
    const auto row = selectedRow();
    if (!row) return;
    // False because an edit shifts no entries, so just the port itself matters.
    if (const QString why = whyUnchangeable(*row, false); !why.isEmpty()) {
        showProblem(why);
        return;
    }
    const QString address = networkPortAddress->text().trimmed();
    const auto refusal = m_store.replace(*row, networkPortName->text().trimmed().toStdString(),
                                         address.toStdString());
    if (refusal != NetworkPortBook::Refusal::None) {
        showProblem(refusalText(refusal, address));
        return;
    }
    showPorts(row);
    // showPorts blocks the table's signals, so this has to be called directly. It must precede
    // changed(), because it clears the problem line and would wipe out a message about a failed
    // save.
    selectionChanged();  // the fields as kept: the address in its canonical form
    changed();
}

void NetworkPortsDialog::removeClick() {
    const auto row = selectedRow();
    if (!row) return;
    // Checked before the store is touched, since the store itself would remove a port in use or
    // one of this run.
    if (const QString why = whyUnchangeable(*row, true); !why.isEmpty()) {
        showProblem(why);
        return;
    }
    // Later entries move up one place, so the old row number no longer means the same port; the
    // table is rebuilt without a selection.
    m_store.remove(*row);
    networkPortName->clear();
    networkPortAddress->clear();
    showPorts(std::nullopt);
    changed();
}

void NetworkPortsDialog::changed() {
    // Set even if saving fails, because the book in memory has changed by then. The change stays
    // in the list, and the message names the file that could not be written.
    m_changed = true;
    if (m_store.save())
        showProblem({});
    else
        showProblem(texts::kNetworkPortsNotSaved.in(m_edition).arg(NetworkPortStore::fileName()));
}

void NetworkPortsDialog::showProblem(const QString& text) {
    networkPortProblem->setText(text);
}

}  // namespace ampdesk
