#include "single_group_transfer.h"

#include "save_lines.h"
#include "single_group_file.h"

namespace ampdesk {

SingleGroupTransfer::SingleGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs, FileStore& files)
    : m_engine(engine), m_dialogs(dialogs), m_files(files) {
    m_fsaveDialog3 = engine.scheduler().createTimer("FSaveDialog3", 10, [this] {
        m_fsaveDialog3->stop();
        saveMemo();
    });
}

void SingleGroupTransfer::blockForFile(const std::string& blockLine) {
    m_engine.flags().setSingleSavePending(false);
    auto& memo = m_engine.data().RzMemo1;
    if (m_engine.edition() == Edition::A) {
        memo.assign(1, blockLine);
        m_fsaveDialog3->start();
        return;
    }
    // Edition B asks for the file first; the memo holds the line only once
    // a name was given.
    const auto options = SingleGroupFile::dialogOptions(m_engine.edition());
    const auto path = m_dialogs.getSaveFileName(options);
    if (!path) return;
    memo.assign(1, blockLine);
    const auto result = m_files.writeText(*path, SingleGroupFile::write(blockLine));
    if (!result.ok)
        m_dialogs.showMessage(fileErrorMessage(*path, result.error), {}, MessageIcon::Error);
}

void SingleGroupTransfer::saveMemo() {
    saveLinesWithDialog(m_dialogs, m_files, SingleGroupFile::dialogOptions(m_engine.edition()),
                        m_engine.data().RzMemo1);
}

}  // namespace ampdesk
