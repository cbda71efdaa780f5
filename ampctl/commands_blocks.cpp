// show, diff and set --list: parameters by name.
#include <iomanip>
#include <iostream>

#include "block_description.h"
#include "block_diff.h"
#include "block_sources.h"
#include "commands.h"
#include "parameter_catalogue.h"
#include "plain_file_store.h"

namespace ampdesk::ctl {

using nlohmann::json;

namespace {

// The unit follows after one space, as -6 and dB give -6 dB; without a unit no space trails.
std::string withUnit(const std::string& text, std::string_view unit) {
    return unit.empty() ? text : text + " " + std::string(unit);
}

// The origin goes into the message, so that in a diff the user can tell which of the two sources
// is not a block.
std::variant<BlockDescription, Failure> describe(const LoadedBlock& block) {
    auto description = describeBlockText(block.blockText);
    if (!description) return Failure{kBadFile, block.origin + ": not a parameter block"};
    return *description;
}

}  // namespace

// Loading and describing both finish before the first output, so a failure leaves standard output
// empty, also with --json.
int runShow(const Options& options, const std::string& source, std::optional<int> group) {
    PlainFileStore files;
    Lines lines(options);
    auto loaded = loadBlock(files, lines, source, group);
    if (auto* failure = std::get_if<Failure>(&loaded)) return fail(*failure);
    auto described = describe(std::get<LoadedBlock>(loaded));
    if (auto* failure = std::get_if<Failure>(&described)) return fail(*failure);
    const auto& d = std::get<BlockDescription>(described);
    if (options.json) {
        json sections = json::array();
        for (const auto& s : d.sections) {
            json values = json::array();
            for (const auto& v : s.values)
                values.push_back({{"name", v.name}, {"text", v.text}, {"unit", v.unit}});
            sections.push_back({{"section", s.name}, {"parameters", values}});
        }
        printJson({{"source", std::get<LoadedBlock>(loaded).origin}, {"sections", sections}});
        return kDone;
    }
    for (const auto& s : d.sections) {
        std::cout << s.name << "\n";
        // setw holds for the next item only and is set again for each row; a name longer than 26
        // characters is not cut.
        for (const auto& v : s.values)
            std::cout << "  " << std::left << std::setw(26) << v.name << withUnit(v.text, v.unit)
                      << "\n";
    }
    return kDone;
}

// group goes to both sides. loadBlock refuses it for an amplifier and for a single-group file, so
// it fits only a comparison of two eight-group files, taken at the same group.
int runDiff(const Options& options, const std::string& left, const std::string& right,
            std::optional<int> group) {
    PlainFileStore files;
    // One Lines for both sides: two amplifiers on the same line share a session, and the port is
    // not opened twice.
    Lines lines(options);
    std::optional<BlockDescription> sides[2];
    std::string origins[2];
    const std::string* sources[2] = {&left, &right};
    for (int i = 0; i < 2; ++i) {
        auto loaded = loadBlock(files, lines, *sources[i], group);
        if (auto* failure = std::get_if<Failure>(&loaded)) return fail(*failure);
        auto described = describe(std::get<LoadedBlock>(loaded));
        if (auto* failure = std::get_if<Failure>(&described)) return fail(*failure);
        sides[i] = std::get<BlockDescription>(described);
        origins[i] = std::get<LoadedBlock>(loaded).origin;
    }
    const auto differences = diffDescriptions(*sides[0], *sides[1]);
    if (options.json) {
        json list = json::array();
        // The JSON list is flat, so each entry repeats its section's name; the text output prints
        // it once above its parameters.
        for (const auto& s : differences)
            for (const auto& p : s.parameters)
                list.push_back({{"section", s.section},
                                {"name", p.name},
                                {"left", p.left},
                                {"right", p.right},
                                {"unit", p.unit}});
        printJson({{"left", origins[0]}, {"right", origins[1]}, {"differences", list}});
    } else {
        // Equal blocks print nothing as text, and the status alone tells; the JSON document is
        // printed either way, with an empty list.
        if (!differences.empty())
            std::cout << "--- " << origins[0] << "\n+++ " << origins[1] << "\n";
        for (const auto& s : differences) {
            std::cout << s.section << "\n";
            for (const auto& p : s.parameters)
                std::cout << "  " << std::left << std::setw(26) << p.name
                          << withUnit(p.left, p.unit) << "  ->  " << withUnit(p.right, p.unit)
                          << "\n";
        }
    }
    return differences.empty() ? kDone : kDifferent;
}

int runSetList(const Options& options) {
    // Filled only for JSON; the text rows are printed as the catalogue is walked.
    json list = json::array();
    for (const auto& p : parameterCatalogue()) {
        if (options.json)
            list.push_back({{"name", p.name}, {"range", p.range}, {"unit", p.unit}});
        else
            std::cout << std::left << std::setw(26) << p.name << p.range
                      << (p.unit.empty() ? "" : " (" + std::string(p.unit) + ")") << "\n";
    }
    if (options.json) printJson({{"parameters", list}});
    return kDone;
}

}  // namespace ampdesk::ctl
