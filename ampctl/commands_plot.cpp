// plot: the response graph of a block, drawn by the window's own painter.
#include <QGuiApplication>
#include <iostream>

#include "block_codec.h"
#include "block_sources.h"
#include "commands.h"
#include "eq_scales.h"
#include "plain_file_store.h"
#include "response_painter.h"
#include "response_picture.h"

namespace ampdesk::ctl {

using nlohmann::json;

namespace {

// Qt's own remarks (a runtime folder it would not use, ...) are not ours to
// print; what goes wrong with the graph is said by the command.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "ampctl: " << message.toStdString() << "\n";
}

// The graph's labels need fonts, which need a GUI application; no window is
// ever shown, so it runs on the offscreen platform whatever the terminal has.
class OffscreenGui {
public:
    OffscreenGui() {
        qInstallMessageHandler(quietQt);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }

private:
    int m_argc = 1;
    char m_name[7] = "ampctl";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

std::optional<int> plotSection(const std::string& name) {
    if (name == "out1") return 0;
    if (name == "out2") return 1;
    if (name == "out3") return 2;
    if (name == "master") return kMasterChannel;
    return std::nullopt;
}

}  // namespace

int runPlot(const Options& options, const std::string& source, std::optional<int> group,
            const std::string& out, const std::string& sectionName) {
    const auto section = plotSection(sectionName);
    if (!section)
        return fail({kUsage, "--section " + sectionName + ": not one of master, out1, out2, out3"});
    const auto kind = responseFileKindOf(out);
    if (!kind) return fail({kUsage, out + ": the file name must end in .png, .svg or .pdf"});

    PlainFileStore files;
    Lines lines(options);
    auto loaded = loadBlock(files, lines, source, group);
    if (auto* failure = std::get_if<Failure>(&loaded)) return fail(*failure);
    const LoadedBlock& block = std::get<LoadedBlock>(loaded);
    DeviceState state;
    if (!BlockCodec::DecodeBlockText(block.blockText, state))
        return fail({kBadFile, block.origin + ": not a parameter block"});

    OffscreenGui gui;
    const auto bytes = responseFileBytes(responseOf(state), *section, PlotWidth, PlotHeight, *kind);
    if (!bytes) return fail({kBadFile, out + ": the graph could not be drawn"});
    const FileWriteResult written = files.writeText(out, *bytes);
    if (!written.ok) return fail({kBadFile, out + ": " + written.error});
    if (options.json)
        printJson({{"source", block.origin}, {"section", sectionName}, {"file", out}});
    else
        std::cout << out << ": the " << sectionName << " response of " << block.origin << "\n";
    return kDone;
}

}  // namespace ampdesk::ctl
