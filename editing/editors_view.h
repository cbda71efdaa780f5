#pragma once

#include <string>

#include "device_state_view.h"

namespace ampdesk {

// The values the editors show; setting them runs no edit handler.
class EditorsView {
public:
    virtual ~EditorsView() = default;

    // The graph renews the curve of flat band 0..23 from band, with its band
    // type, and draws the open section again.
    virtual void recomputeBand(int flatBand, const EqBand& band) = 0;
    // The graph renews one crossover curve of channel 0..3 from filter:
    // background, the open section's total, its handles.
    virtual void recomputeCrossover(int channel, FilterSide side,
                                    const CrossoverFilter& filter) = 0;
    // Edition A: the six band-bypass boxes unticked without running their
    // handlers.
    virtual void clearBandBypass() = 0;

    // Band table row 0..5.
    virtual void showBandRow(int row, const std::string& freq, const std::string& q,
                             const std::string& gain, int type) = 0;
    // The crossover box: the two frequencies and alignment list positions.
    virtual void showCrossover(const std::string& highPassFreq, int highPassAlignment,
                               const std::string& lowPassFreq, int lowPassAlignment) = 0;
    // The fader with its knob at left, top, and the gain field's text.
    virtual void showFader(int knobLeft, int knobTop) = 0;
    // The same with the knob held.
    virtual void showFaderPressed(int knobLeft, int knobTop) = 0;
    virtual void setGainText(const std::string& text) = 0;
    // The delay editor: scroll bar position and its three texts.
    virtual void showDelay(int position, const std::string& ms, const std::string& metres,
                           const std::string& feet) = 0;
    // The limiter lists' positions.
    virtual void showLimiter(int threshold, int attack, int release) = 0;
};

}  // namespace ampdesk
