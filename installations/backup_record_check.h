#pragma once

#include <optional>
#include <string>

#include "backup_contents.h"

namespace ampdesk::backup_check {

// What makes a record unfit for a backup, or nullopt: the writer refuses
// what the reader would refuse, so every backup written reads back.
std::optional<std::string> recordProblem(const AmplifierRecord& amp);

}  // namespace ampdesk::backup_check
