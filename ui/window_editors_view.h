/*
 * Gives the editors one object to write to instead of many widgets. The controls come in as a
 * struct at construction, together with a graph that is kept by reference; none of them is deleted
 * here. The two fader calls differ just in the knob image they hand to one private drawing method,
 * and band rows are addressed by number through a table of six.
 */
#pragma once

#include <QImage>
#include <array>

#include "editors_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace ampdesk {

class EqGraph;
class PictureBox;

// The editors' controls: the band table, the crossover box, the fader, the
// delay editor and the limiter lists.
class WindowEditorsView : public EditorsView {
public:
    // showBandRow uses all four controls without a null test, so a row has to be filled completely
    // before it is shown.
    struct BandRowControls {
        QLineEdit* freq = nullptr;
        QLineEdit* q = nullptr;
        QLineEdit* gain = nullptr;
        QComboBox* type = nullptr;
    };
    struct Controls {
        std::array<BandRowControls, 6> rows;
        QLineEdit* highPassFreq = nullptr;  // RzEdit205
        QComboBox* highPassAlignment = nullptr;
        QLineEdit* lowPassFreq = nullptr;  // RzEdit206
        QComboBox* lowPassAlignment = nullptr;
        PictureBox* fader = nullptr;  // Image2
        // Drawn first on every fader update, so it has to cover the area where a knob may have
        // been; otherwise traces of the old knob stay.
        QImage faderBackground;
        QImage knob;
        QImage knobPressed;
        QLineEdit* gain = nullptr;  // RzEdit17
        QScrollBar* delayBar = nullptr;
        QLineEdit* delay = nullptr;  // RzEdit18
        QLabel* metres = nullptr;
        QLabel* feet = nullptr;
        std::array<QComboBox*, 3> limiter{};  // threshold, attack, release
        // Null entries are skipped one by one, so a partly filled array works too.
        std::array<QCheckBox*, 6> bypass{};   // edition A; null in edition B
    };

    // The graph must outlive this object.
    WindowEditorsView(Controls controls, EqGraph& graph)
        : m_c(std::move(controls)), m_graph(graph) {}

    void recomputeBand(int flatBand, const EqBand& band) override;
    void recomputeCrossover(int channel, FilterSide side, const CrossoverFilter& filter) override;
    void clearBandBypass() override;
    void showBandRow(int row, const std::string& freq, const std::string& q,
                     const std::string& gain, int type) override;
    void showCrossover(const std::string& highPassFreq, int highPassAlignment,
                       const std::string& lowPassFreq, int lowPassAlignment) override;
    void showFader(int knobLeft, int knobTop) override;
    void setGainText(const std::string& text) override;
    void showDelay(int position, const std::string& ms, const std::string& metres,
                   const std::string& feet) override;
    void showLimiter(int threshold, int attack, int release) override;
    void showFaderPressed(int knobLeft, int knobTop) override;

private:
    void drawFader(int knobLeft, int knobTop, const QImage& knob);

    Controls m_c;
    EqGraph& m_graph;
};

}  // namespace ampdesk
