#pragma once

namespace ampdesk {

class DeskCore;
class TForm1;

// The preset box (load and save rows, name field) and the file buttons,
// connected to the core's preset and file transfers.
void connectPresetControls(TForm1& form, DeskCore& core);

}  // namespace ampdesk
