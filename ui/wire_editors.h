#pragma once

namespace ampdesk {

class DeskCore;
class TForm1;

// The live editors' controls to their controllers: the panel buttons and
// close boxes; the band table's spin buttons, type lists, bypass boxes and
// reset; the graph's mouse; the crossover box; the strip's toggles, the
// fader, SpinButton1, the delay bar and the limiter lists; the master's
// slider, polarity, bass compensation, bridge mode and temperature setting.
// The number fields reach their committers through the field filter.
void connectEditorControls(TForm1& form, DeskCore& core);

}  // namespace ampdesk
