/*
 * Joins a port book in memory to the list kept in QSettings and tracks which ports belong to this
 * run. load() adds the kept entries to the book, the changing methods touch memory alone, and
 * save() rewrites the stored list without the ports of this run. Those are remembered by address
 * rather than index, so removing another entry does not disturb them, but a changed address must
 * take its mark along.
 */
#include "network_port_store.h"

#include <QSettings>
#include <algorithm>

namespace ampdesk {

namespace {
const QString kGroup = QStringLiteral("networkPorts");
const QString kName = QStringLiteral("name");
const QString kAddress = QStringLiteral("address");
}  // namespace

std::vector<std::string> NetworkPortStore::load() {
    QSettings settings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
    std::vector<std::string> skipped;
    const int count = settings.beginReadArray(kGroup);
    // A list claiming 300 entries reads 256 and reports 44 as skipped.
    m_skippedPastLimit = count > kMaxKeptPorts ? count - kMaxKeptPorts : 0;
    for (int i = 0; i < std::min(count, kMaxKeptPorts); ++i) {
        settings.setArrayIndex(i);
        // An index with just one of the two keys still goes to the book, with the other value
        // empty.
        if (!settings.contains(kAddress) && !settings.contains(kName)) continue;
        const std::string address = settings.value(kAddress).toString().toStdString();
        const std::string name = settings.value(kName).toString().toStdString();
        if (m_book.add(name, address) != NetworkPortBook::Refusal::None) skipped.push_back(address);
    }
    settings.endArray();
    return skipped;
}

bool NetworkPortStore::save() const {
    QSettings settings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
    // Clearing the group first keeps entries of a longer, earlier list from staying behind.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup);
    int written = 0;
    const auto& ports = m_book.ports();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (isForThisRunOnly(i)) continue;
        // Counted apart from i so that the stored list has no gaps: if the second of three ports
        // is for this run, the others are written as 0 and 1.
        settings.setArrayIndex(written++);
        settings.setValue(kName, QString::fromStdString(ports[i].name));
        settings.setValue(kAddress, QString::fromStdString(ports[i].address));
    }
    settings.endArray();
    // Forces the write now, so that status() reports on it.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString NetworkPortStore::fileName() {
    return QSettings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication))
        .fileName();
}

NetworkPortBook::Refusal NetworkPortStore::addForThisRun(const std::string& address) {
    const auto refusal = m_book.add({}, address);
    if (refusal == NetworkPortBook::Refusal::None)
        m_thisRunOnly.insert(m_book.ports().back().address);
    return refusal;
}

bool NetworkPortStore::isForThisRunOnly(std::size_t index) const {
    const auto& ports = m_book.ports();
    return index < ports.size() && m_thisRunOnly.count(ports[index].address) != 0;
}

NetworkPortBook::Refusal NetworkPortStore::add(const std::string& name,
                                               const std::string& address) {
    return m_book.add(name, address);
}

NetworkPortBook::Refusal NetworkPortStore::replace(std::size_t index, const std::string& name,
                                                   const std::string& address) {
    // Both values are read before the replacement, which overwrites the address they depend on.
    const bool thisRunOnly = isForThisRunOnly(index);
    const std::string before = index < m_book.ports().size() ? m_book.ports()[index].address : "";
    const auto refusal = m_book.replace(index, name, address);
    if (refusal == NetworkPortBook::Refusal::None && thisRunOnly) {
        // Erase before insert: with an unchanged address the other order would drop the mark.
        m_thisRunOnly.erase(before);
        m_thisRunOnly.insert(m_book.ports()[index].address);
    }
    return refusal;
}

void NetworkPortStore::remove(std::size_t index) {
    if (index >= m_book.ports().size()) return;
    // The mark goes first, while the index still leads to this port's address. Erasing an unmarked
    // address does nothing.
    m_thisRunOnly.erase(m_book.ports()[index].address);
    m_book.remove(index);
}

}  // namespace ampdesk
