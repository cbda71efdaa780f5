#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ampctl_context.h"

namespace ampdesk::ctl {

int runPorts(const Options& options);
int runCensus(const Options& options, const std::vector<std::string>& lines,
              const std::string& idList);
int runStatus(const Options& options, const std::vector<std::string>& amplifiers);
int runShow(const Options& options, const std::string& source, std::optional<int> group);
int runDiff(const Options& options, const std::string& left, const std::string& right,
            std::optional<int> group);
int runSetList(const Options& options);
int runSet(const Options& options, const std::vector<std::string>& words);
int runBackup(const Options& options, const std::vector<std::string>& targets,
              const std::string& dir, bool allowFewer);
int runRestore(const Options& options, const std::string& source, const std::string& amplifier,
               bool live, bool groups);
int runCopy(const Options& options, const std::string& source, const std::string& targets);
int runRecall(const Options& options, const std::vector<std::string>& amplifiers, int preset);

// The response graph of a block into a PNG, SVG or PDF file; only in
// builds with the window's painter (AMPCTL_PLOT).
int runPlot(const Options& options, const std::string& source, std::optional<int> group,
            const std::string& out, const std::string& section);

// Ends a command with a failure: its message on standard error, its status.
int fail(const Failure& failure);

}  // namespace ampdesk::ctl
