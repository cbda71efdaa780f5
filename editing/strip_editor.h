#pragma once

#include "device_state_view.h"
#include "editing_state.h"
#include "edition.h"
#include "editors_view.h"
#include "field_steps.h"
#include "number_fields.h"
#include "protocol_engine.h"

namespace ampdesk {

// The output strip: mute and polarity of each output, and the editors of the
// floating panels: the gain fader, the delay editor (also the master's) and
// the limiter lists. Every edit marks the output's main message (the
// limiter's own message for the lists), or the master message for the
// master delay.
class StripEditor {
public:
    enum class LimiterList { Threshold, Attack, Release };

    StripEditor(Edition edition, EditingState& editing, ProtocolEngine& engine, EditorsView& view,
                DeviceStateView& strip)
        : m_edition(edition), m_editing(editing), m_engine(engine), m_view(view), m_strip(strip) {}

    // The fader of output 0..2: knob at the gain's position, the gain's text.
    void refreshGainView(int output);
    // The delay editor shows the delay of section 0..3.
    void fillDelayEditor(int section);
    // The limiter lists show the settings of output 0..2.
    void fillLimiterPanel(int output);

    // Mute and polarity buttons of output 0..2.
    void muteClick(int output);
    void polarityClick(int output);

    // The fader picture Image2 of the open gain panel.
    void Image2MouseDown(int x, int y);
    void Image2MouseMove(int y);
    void Image2MouseUp();
    // SpinButton1 of the gain panel.
    void SpinButton1Click(SpinDirection direction);
    // The committer of RzEdit17: level is the typed number without " dB".
    void commitGainField(const NumberFieldSpec& field, double level);

    // ScrollBar1 moved to position; a move by program code (LoadingControls)
    // is no edit.
    void ScrollBar1Change(int position);
    // RzComboBox2, RzComboBox3, RzComboBox5.
    void limiterChange(LimiterList list, int position);

private:
    OutputChannel* openOutput();
    void markMain(int output);

    Edition m_edition;
    EditingState& m_editing;
    ProtocolEngine& m_engine;
    EditorsView& m_view;
    DeviceStateView& m_strip;
};

}  // namespace ampdesk
