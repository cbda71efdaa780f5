#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "edition.h"
#include "network_port_book.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ampdesk {

class NetworkPortStore;
class SerialLink;

// The File menu's network ports: the list of the store's ports, two fields
// to type a name and an address into, and Add, Edit (the selected port
// becomes what the fields say), Remove and Close. Every change is kept at
// once. What cannot be done (a bad or duplicate address, a port of this run
// only, the port the link has open) is said in the dialog, and nothing
// changes.
class NetworkPortsDialog : public QDialog {
    Q_OBJECT
public:
    NetworkPortsDialog(Edition edition, NetworkPortStore& store, const SerialLink& link,
                       QWidget* parent = nullptr);

    // True once a port was added, changed or removed.
    bool changedPorts() const { return m_changed; }

    QTableWidget* networkPortTable;  // port, name, address, note
    QLineEdit* networkPortName;
    QLineEdit* networkPortAddress;
    QLabel* networkPortProblem;
    QLabel* networkPortHint;
    QPushButton* networkPortAdd;
    QPushButton* networkPortEdit;
    QPushButton* networkPortRemove;
    QPushButton* networkPortClose;

private:
    void addClick();
    void editClick();
    void removeClick();
    void selectionChanged();

    void showPorts(std::optional<std::size_t> selected);
    std::optional<std::size_t> selectedRow() const;
    // The index of the network port a connection runs through, if any.
    std::optional<std::size_t> portInUse() const;
    // Why the selected port must stay as it is; empty when it may change.
    QString whyUnchangeable(std::size_t index, bool removing) const;
    QString refusalText(NetworkPortBook::Refusal refusal, const QString& address) const;
    QString listName(std::size_t index) const;
    void changed();
    void showProblem(const QString& text);

    Edition m_edition;
    NetworkPortStore& m_store;
    const SerialLink& m_link;
    bool m_changed = false;
};

}  // namespace ampdesk
