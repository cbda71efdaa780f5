/*
 * Asks a list of IDs for their status in rounds and gathers the answers in a map keyed by shown
 * ID. The map decides who is asked again, since an ID with an entry drops out of the next round,
 * and it puts the result in ID order. Late answers go to the ID named in their own frame. The
 * backup census runs this over the full ID range, which parseIdList spells out, and compares the
 * outcome with an earlier list.
 */
#include "census.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "amplifier_access.h"
#include "device_frame.h"

namespace ampdesk {

CensusResult runCensus(LineClient& line, std::vector<int> shownIds, const CensusOptions& options) {
    // unique and the binary_search in credit both need sorted IDs. An ID left in twice would be
    // asked twice in a round, and its second answer would mark it a possible duplicate.
    std::sort(shownIds.begin(), shownIds.end());
    shownIds.erase(std::unique(shownIds.begin(), shownIds.end()), shownIds.end());
    CensusResult result;
    std::map<int, CensusEntry> found;
    // A second answer from an ID already heard makes it a possible duplicate.
    auto heard = [&](int id, const DeviceFrame& answer, bool late) {
        // try_emplace leaves an existing entry alone, so a second answer changes the verdict but
        // keeps the first answer's status.
        auto [it, isNew] = found.try_emplace(id);
        if (isNew)
            it->second = {id, CensusEntry::Verdict::Answered,
                          StatusAnswer::fromPayload(answer.Payload), late};
        else
            it->second.verdict = CensusEntry::Verdict::PossibleDuplicate;
    };
    // An answer heard while another ID was asked is credited to its sender,
    // if that ID is one of ours.
    auto credit = [&](const std::vector<DeviceFrame>& strays) {
        for (const auto& f : strays) {
            if (f.Kind != DeviceFrame::kData || f.Command != DeviceFrame::kCmdStatus) continue;
            // Frames count devices from 0, the window from 1: DeviceId 4 is shown ID 5.
            const int id = f.DeviceId + 1;
            if (std::binary_search(shownIds.begin(), shownIds.end(), id)) heard(id, f, true);
        }
    };
    const int all = static_cast<int>(shownIds.size());
    std::vector<int> toAsk = shownIds;
    // Round 0 is the first asking, so retries = 2 allows three rounds.
    for (int round = 0; round <= options.retries && !toAsk.empty(); ++round) {
        for (const int id : toAsk) {
            if (options.stop && *options.stop) {
                result.stopped = true;
                break;
            }
            const auto reply =
                line.ask(DeviceFrame::statusRequest(static_cast<std::uint8_t>(id - 1)),
                         {DeviceFrame::kData, DeviceFrame::kCmdStatus}, options.settleMs);
            if (round == 0) ++result.asked;
            // Strays are credited before the outcome is looked at, so answers heard during an
            // exchange that then fails still count.
            credit(reply.strays);
            using Outcome = LineClient::Outcome;
            if (reply.outcome == Outcome::LinkLost || reply.outcome == Outcome::LineBusy ||
                reply.outcome == Outcome::Stopped) {
                result.linkLost = reply.outcome == Outcome::LinkLost;
                result.lineBusy = reply.outcome == Outcome::LineBusy;
                result.stopped = reply.outcome == Outcome::Stopped;
                break;
            }
            if (reply.outcome == Outcome::Answered) {
                heard(id, reply.frame, false);
            } else if (reply.outcome == Outcome::Doubled || reply.outcome == Outcome::Garbled) {
                // credit may have made this entry already, hence the lookup rather than an insert.
                // A garbled answer has no frame to read, so the status stays as it was. Having an
                // entry also means the ID is not asked again.
                auto& e = found[id];
                e.shownId = id;
                e.verdict = CensusEntry::Verdict::PossibleDuplicate;
                if (reply.outcome == Outcome::Doubled)
                    e.status = StatusAnswer::fromPayload(reply.frame.Payload);
            }
            if (round == 0 && options.progress) options.progress(result.asked, all);
        }
        // The breaks above leave only the inner loop; this one ends the rounds. Entries found so
        // far are still returned.
        if (result.linkLost || result.lineBusy || result.stopped) break;
        // What is still on its way after the round's last request, before
        // the silent ones are asked again.
        credit(line.listen(line.timing().answerMs));
        std::erase_if(toAsk, [&](int id) { return found.count(id) > 0; });
    }
    for (auto& [id, e] : found) result.entries.push_back(e);
    return result;
}

BackupCensus runBackupCensus(LineClient& line, const std::vector<int>& previousIds,
                             const volatile std::sig_atomic_t* stop) {
    CensusOptions options;
    options.retries = AmplifierAccess::kReadRetries;
    options.stop = stop;
    BackupCensus result;
    // The result can be dereferenced unchecked because this fixed text always parses.
    result.census = runCensus(line, *parseIdList("1-255"), options);
    std::set<int> found;
    for (const auto& e : result.census.entries) found.insert(e.shownId);
    std::set<int> previous(previousIds.begin(), previousIds.end());
    // After a census that ended early, IDs it never reached are listed here too, so read this
    // together with the census flags.
    for (const int id : previous)
        if (!found.count(id)) result.missing.push_back(id);
    return result;
}

std::optional<std::vector<int>> parseIdList(std::string_view text, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<std::vector<int>> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The whole text must be digits from_chars can use up: "4x", " 4" and an empty text all give
    // nullopt.
    auto number = [](std::string_view s) -> std::optional<int> {
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        return v;
    };
    // One flag per ID merges overlaps and sorts: "3,1-3" gives 1, 2, 3. Slot 0 stays unused.
    std::vector<bool> chosen(256, false);
    std::size_t start = 0;
    // With <= an empty last item is still looked at, so "1," and an empty text are refused.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const auto item =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::size_t dash = item.find('-');
        // Without a dash, substr takes the whole item, and the single number serves as both ends
        // of the range.
        const auto low = number(item.substr(0, dash));
        const auto high = dash == std::string_view::npos ? low : number(item.substr(dash + 1));
        if (!low || !high)
            return fail("\"" + std::string(item) + "\" is not an ID or a range of IDs");
        // These bounds also keep the index below within the 256 flags.
        if (*low < 1 || *high > 255 || *low > *high)
            return fail("\"" + std::string(item) + "\": IDs run from 1 to 255, low to high");
        for (int id = *low; id <= *high; ++id) chosen[static_cast<std::size_t>(id)] = true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::vector<int> ids;
    for (int id = 1; id <= 255; ++id)
        if (chosen[static_cast<std::size_t>(id)]) ids.push_back(id);
    return ids;
}

}  // namespace ampdesk
