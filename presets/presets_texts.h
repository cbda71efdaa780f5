#pragma once

#include <string>

#include "edition.h"

namespace ampdesk {

// The texts of the preset transfers, which may differ between the editions.
enum class PresetsText {
    Overtime,  // no answer to a preset load or an eight-group save
};

const std::string& presetsText(PresetsText id, Edition edition);

}  // namespace ampdesk
