// ports, census and status: what is on the lines.
#include <iostream>
#include <thread>

#include "census.h"
#include "commands.h"
#include "level_scales.h"
#include "port_list.h"
#include "preset_list.h"
#include "status_poller.h"
#include "terminal_text.h"

namespace ampdesk::ctl {

using nlohmann::json;

// A command can return this in one expression; a loop that goes on with other amplifiers stores
// the status instead.
int fail(const Failure& failure) {
    tell(failure.message);
    return failure.exit;
}

int runPorts(const Options& options) {
    const auto ports = PortList::enumerate();
    if (options.json) {
        json list = json::array();
        for (const auto& p : ports) list.push_back({{"port", p.name}, {"device", p.devicePath}});
        printJson({{"ports", list}});
    } else {
        for (const auto& p : ports) std::cout << p.name << "\t" << p.devicePath << "\n";
    }
    return kDone;
}

// The line names and the ID list are parsed before a thread starts, so a usage error touches no
// port. The threads fill in results, which are printed after the join, in the order of the
// arguments.
int runCensus(const Options& options, const std::vector<std::string>& lineTexts,
              const std::string& idList) {
    std::vector<LineName> lines;
    for (const auto& text : lineTexts) {
        auto parsed = parseLineName(text);
        if (auto* why = std::get_if<std::string>(&parsed)) return fail({kUsage, *why});
        lines.push_back(std::get<LineName>(parsed));
    }
    std::string why;
    const auto ids = parseIdList(idList, &why);
    if (!ids) return fail({kUsage, "--ids: " + why});

    struct LineResult {
        std::optional<Failure> failure;
        CensusResult census;
    };
    // Sized before the threads start and not resized after: each thread writes to its own element,
    // so the elements need no lock but must not move.
    std::vector<LineResult> results(lines.size());
    // Each line on a thread of its own: the lines are scanned at the same
    // time, each one request at a time.
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // i is copied because the loop goes on changing it; the rest is taken by reference and
        // stays alive until the join below.
        threads.emplace_back([&, i] {
            LineSession session(lines[i], options);
            // The assignment is the test: a failure is stored and ends this thread's work, an
            // empty one lets the scan go on.
            if ((results[i].failure = session.open())) return;
            CensusOptions census;
            census.stop = &g_stop;
            results[i].census = ampdesk::runCensus(session.client(), *ids, census);
        });
    }
    for (auto& t : threads) t.join();

    int exit = kDone;
    json document = json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& r = results[i];
        const auto& line = lines[i].text;
        json entry{{"line", line}};
        // A line that did not open gets an entry with line and error only, without asked,
        // amplifiers or complete.
        if (r.failure) {
            tell(r.failure->message);
            exit = kLineFailed;
            entry["error"] = r.failure->message;
            document.push_back(entry);
            continue;
        }
        // A scan cut off by the line fails the command, but what answered before is still listed,
        // with complete set to false.
        if (r.census.linkLost || r.census.lineBusy) {
            tell(line + ": " +
                 accessFailureText(r.census.linkLost ? AccessFailure::LinkLost
                                                     : AccessFailure::LineBusy) +
                 " after " + std::to_string(r.census.asked) + " IDs");
            exit = kLineFailed;
        }
        json amplifiers = json::array();
        for (const auto& e : r.census.entries) {
            const bool duplicate = e.verdict == CensusEntry::Verdict::PossibleDuplicate;
            const std::string name = line + "#" + std::to_string(e.shownId);
            amplifiers.push_back({{"amplifier", name},
                                  {"id", e.shownId},
                                  {"temperature", e.status.temperatureText()},
                                  {"attenuation", e.status.attenuationText()},
                                  {"attenuationDb", e.status.attenuation},
                                  {"possibleDuplicate", duplicate},
                                  {"late", e.late}});
            if (!options.json) {
                std::cout << name << "\t";
                if (duplicate)
                    std::cout << "garbled or doubled answers: possibly two amplifiers with ID "
                              << e.shownId;
                else
                    std::cout << e.status.temperatureText() << "\t" << e.status.attenuationText();
                std::cout << "\n";
            }
        }
        entry["asked"] = r.census.asked;
        entry["amplifiers"] = amplifiers;
        // A stop by the user also makes the list incomplete, though it does not count as a line
        // failure.
        entry["complete"] = !r.census.linkLost && !r.census.lineBusy && !r.census.stopped;
        document.push_back(entry);
    }
    if (options.json) printJson({{"lines", document}});
    if (g_stop) {
        tell("interrupted");
        // A line failure keeps its 3; an interruption alone gives 4.
        return exit == kDone ? kNoAnswer : exit;
    }
    return exit;
}

int runStatus(const Options& options, const std::vector<std::string>& texts) {
    auto names = amplifierNames(texts);
    if (auto* failure = std::get_if<Failure>(&names)) return fail(*failure);
    Lines lines(options);
    int exit = kDone;
    json document = json::array();
    for (const auto& amp : std::get<std::vector<AmplifierName>>(names)) {
        auto session = lines.session(amp.line);
        if (auto* failure = std::get_if<Failure>(&session)) {
            exit = fail(*failure);
            continue;
        }
        auto access = std::get<LineSession*>(session)->access(amp.shownId);
        // Each request is made only when the one before was answered, so a silent amplifier costs
        // one wait, and access.failure() belongs to the request that failed. An answer to the last
        // one proves that status and settings hold values too, which the dereferences below rely
        // on.
        const auto status = access.status();
        const auto settings = status ? access.settings() : std::nullopt;
        const auto namesAnswer = settings ? access.names() : std::nullopt;
        if (!namesAnswer) {
            exit = fail(accessFailure(amp, access.failure()));
            continue;
        }
        const auto s = AmplifierAccess::statusOf(*status);
        const auto set = AmplifierAccess::settingsOf(*settings);
        // The value comes from the amplifier and serves as an index below, so one above
        // kTemperatureIndexMax is shown with the text at that index.
        const int tempSetting = std::min<int>(set.temperatureSetting, kTemperatureIndexMax);
        // Each view is given its length, so a name needs no terminating zero.
        json presetNames = json::array();
        for (const auto& n : AmplifierAccess::namesOf(*namesAnswer))
            presetNames.push_back(PresetList::shownName(
                std::string_view(reinterpret_cast<const char*>(n.data()), n.size())));
        json entry{
            {"amplifier", amp.text()},
            {"temperature", s.temperatureText()},
            {"attenuation", s.attenuationText()},
            {"settings",
             {{"id", set.shownId},
              {"lastLoadedGroup", set.lastLoadedGroup},
              {"lastLoaded", StatusPoller::LastLoadedGroupText(set.lastLoadedGroup, Edition::B)},
              {"temperatureSetting", std::string(TemperatureListTexts(
                                         Edition::B)[static_cast<std::size_t>(tempSetting)])}}},
            {"presets", presetNames}};
        document.push_back(entry);
        if (!options.json) {
            std::cout << amp.text() << "\n"
                      << "  temperature          " << s.temperatureText() << "\n"
                      << "  attenuation          " << s.attenuationText() << "\n"
                      << "  ID in its settings   " << int(set.shownId) << "\n"
                      << "  last loaded          "
                      << StatusPoller::LastLoadedGroupText(set.lastLoadedGroup, Edition::B) << "\n"
                      << "  temperature setting  "
                      << TemperatureListTexts(Edition::B)[static_cast<std::size_t>(tempSetting)]
                      << "\n  presets\n";
            // Groups below 10 get one space more, so 9 and 10 line up. terminalText is applied
            // here only; the JSON holds the names as shownName gave them.
            for (std::size_t g = 0; g < presetNames.size(); ++g)
                std::cout << "    " << (g + 1 < 10 ? " " : "") << g + 1 << "  "
                          << terminalText(presetNames[g].get<std::string>()) << "\n";
        }
    }
    if (options.json) printJson({{"amplifiers", document}});
    // The status is that of the last amplifier that failed: 4 for the first, 3 for the second and
    // an answer from the third give 3.
    return exit;
}

}  // namespace ampdesk::ctl
