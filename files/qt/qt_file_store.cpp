#include "qt_file_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ampdesk {

namespace {

QString pathOf(const std::string& path) {
    return QString::fromUtf8(path.data(), path.size());
}

std::string messageOf(const QFileDevice& file) {
    return file.errorString().toStdString();
}

}  // namespace

FileReadResult QtFileStore::readText(const std::string& path) {
    QFile file(pathOf(path));
    if (QFileInfo(file).isDir()) return {false, {}, "Is a directory"};
    if (!file.open(QIODevice::ReadOnly)) return {false, {}, messageOf(file)};
    // One byte past the limit tells a file that is too large; read() also
    // stops at that for devices that never end.
    const QByteArray data = file.read(static_cast<qint64>(kMaxReadSize) + 1);
    if (file.error() != QFileDevice::NoError) return {false, {}, messageOf(file)};
    if (static_cast<std::size_t>(data.size()) > kMaxReadSize) return {false, {}, "File too large"};
    return {true, data.toStdString(), {}};
}

FileWriteResult QtFileStore::writeText(const std::string& path, const std::string& contents) {
    QSaveFile file(pathOf(path));
    // Unbuffered: a buffered write that the disk cuts short while flushing
    // at commit() is not reported, and a truncated file would replace the
    // old one. Written straight through, a short write is seen here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return {false, messageOf(file)};
    const auto size = static_cast<qint64>(contents.size());
    if (file.write(contents.data(), size) != size) {
        std::string message = messageOf(file);
        file.cancelWriting();
        return {false, message};
    }
    if (!file.commit()) return {false, messageOf(file)};
    return {true, {}};
}

}  // namespace ampdesk
