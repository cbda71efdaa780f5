#pragma once

#include <string_view>

#include "edition.h"

// The editors' own texts that differ between the editions and that neither the
// window's table nor the protocol's holds. Panel titles, band headings, strip
// captions and the master polarity captions live there and are not repeated
// here.
namespace ampdesk {

enum class EditingText {
    BridgeOnQuestion,       // asked while bridge mode is off
    BridgeOffQuestion,      // asked while bridge mode is on
    BridgeQuestionCaption,  // caption of the Yes/No box
};

std::string_view editingText(EditingText id, Edition edition);

// The Yes/No question of the bridge-mode button for the current Bridge value.
std::string_view bridgeQuestion(Edition edition, int bridge);

// Captions of the polarity buttons: an output's "+" / "-" in both editions; the
// master's "Pol(+)" / "Pol(-)" in edition A, "+" / "-" in edition B (the
// protocol's table has them).
std::string_view outputPolarityCaption(int polarity);
std::string_view masterPolarityCaption(Edition edition, int polarity);

}  // namespace ampdesk
