// The response graph outside the window: a block's picture drawn without a
// window is the window's plot of that block, and the File menu exports it.
#include <QAction>
#include <QPushButton>

#include "block_codec.h"
#include "block_text.h"
#include "edition_param.h"
#include "eq_graph.h"
#include "eq_scales.h"
#include "response_painter.h"
#include "response_picture.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

// A block whose every section has a shape of its own.
DeviceState shapedState() {
    DeviceState s;
    s.hpf(0) = {40, 2};
    s.lpf(0) = {190, 6};
    s.band(3) = {120, 1, 120, 95, 30};  // output 1, band 4: a low shelf at -12.5 dB
    s.band(6 + 1) = {70, 0, 160, 120, 60};
    s.hpf(kMasterChannel) = {25, 0};
    s.lpf(kMasterChannel) = {210, 8};
    s.band(18 + 0) = {30, 0, 170, 120, 10};
    s.band(18 + 4) = {150, 2, 120, 150, 4};
    return s;
}

QImage asRgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

class GraphExport : public testing::TestWithParam<Edition> {
protected:
    GraphExport() : f(GetParam()) {
        f.finishStartup();
        f.portNames = std::vector<std::string>{"COM3"};
        f.clock.advance(3000);
        f.backend.addDevice("/dev/ttyVA0");
        f.link.setPortResolver([](int) { return std::optional<std::string>("/dev/ttyVA0"); });
        f.link.CurrentPort = 3;
        f.link.Open();
        f.link.StartWatcher();
    }

    // Loads the block through the window's single-group file button.
    void loadBlock(const std::string& blockText) {
        f.files.setFile("/pc/block", blockText + "\r\n");
        f.dialogs.answerOpen("/pc/block");
        f.find<QPushButton>("Button7")->click();
        f.clock.advance(1000);
    }

    WindowFixture f;
};

TEST_P(GraphExport, APictureOfTheBlockIsTheWindowsPlotOfEachSection) {
    const std::string block = blockTextOf(shapedState());
    loadBlock(block);
    DeviceState decoded;
    ASSERT_TRUE(BlockCodec::DecodeBlockText(block, decoded));
    const ResponsePicture picture = responseOf(decoded);

    TForm1& w = *f.form;
    struct Opened {
        QAbstractButton* opener;  // null: what the edition shows at start
        int section;
    };
    const std::vector<Opened> cases =
        GetParam() == Edition::A
            ? std::vector<Opened>{{nullptr, kMasterChannel}}
            : std::vector<Opened>{
                  {w.RzButton41, 0}, {w.RzButton47, 1}, {w.RzButton4, kMasterChannel}};
    for (const Opened& c : cases) {
        SCOPED_TRACE(c.section);
        if (c.opener) c.opener->click();
        ASSERT_EQ(w.graph().section(), c.section);
        const QImage window = asRgb32(w.graph().plot());
        EXPECT_EQ(window, asRgb32(responseImage(picture, c.section, PlotWidth, PlotHeight)));
        // Not the picture of another block.
        EXPECT_NE(window, asRgb32(responseImage(responseOf(DeviceState{}), c.section, PlotWidth,
                                                PlotHeight)));
    }
}

TEST_P(GraphExport, TheFileMenuExportsTheGraphAsShown) {
    loadBlock(blockTextOf(shapedState()));
    QAction* item = f.form->findChild<QAction*>("exportGraphItem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("导出图形..."));

    // A name without an ending becomes a PNG of exactly what is shown.
    f.dialogs.answerSave("/pc/graph");
    item->trigger();
    const auto png = f.files.file("/pc/graph.png");
    ASSERT_TRUE(png);
    const QImage exported = QImage::fromData(QByteArray::fromStdString(*png), "PNG");
    EXPECT_EQ(asRgb32(exported), asRgb32(f.form->graph().plot()));

    f.dialogs.answerSave("/pc/graph.SVG");
    item->trigger();
    ASSERT_TRUE(f.files.file("/pc/graph.SVG"));
    EXPECT_NE(f.files.file("/pc/graph.SVG")->find("<svg"), std::string::npos);

    f.dialogs.answerSave("/pc/graph.pdf");
    item->trigger();
    ASSERT_TRUE(f.files.file("/pc/graph.pdf"));
    EXPECT_EQ(f.files.file("/pc/graph.pdf")->rfind("%PDF", 0), 0u);

    // Cancelling writes nothing; a failed write says why.
    f.dialogs.answerSave(std::nullopt);
    item->trigger();
    f.files.failWritesAfter(0);
    f.dialogs.answerSave("/pc/full.png");
    item->trigger();
    EXPECT_FALSE(f.files.file("/pc/full.png"));
    EXPECT_EQ(f.dialogs.messages(),
              std::vector<std::string>{"图形没有保存：No space left on device"});
}

INSTANTIATE_TEST_SUITE_P(Editions, GraphExport, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
