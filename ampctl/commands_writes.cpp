// backup, restore, copy, recall and set: reads and verified writes.
#include <iostream>

#include "backup_folder.h"
#include "block_codec.h"
#include "census.h"
#include "commands.h"
#include "hex_text.h"
#include "parameter_catalogue.h"
#include "parameter_setting.h"
#include "plain_file_store.h"
#include "preset_list.h"

namespace ampdesk::ctl {

using nlohmann::json;

namespace {

// Optional keys are left out instead of set to null: a run with no trouble has only amplifier, ok
// and done. A reader must test for underWay, failure and readBackDiffers before using them.
json reportJson(const std::string& amplifier, const TransferReport& report) {
    json j{{"amplifier", amplifier}, {"ok", report.ok()}, {"done", report.done}};
    if (!report.inProgress.empty()) j["underWay"] = report.inProgress;
    if (report.failure != AccessFailure::None) j["failure"] = accessFailureText(report.failure);
    if (report.mismatch)
        j["readBackDiffers"] = {{"step", report.mismatch->step},
                                {"firstByte", report.mismatch->firstByte}};
    return j;
}

// Prints the outcome of one amplifier's sequence; its exit status.
int finish(const Options& options, json& document, const std::string& amplifier,
           const TransferReport& report, const std::string& doneText) {
    document.push_back(reportJson(amplifier, report));
    if (report.ok()) {
        if (!options.json) std::cout << amplifier << ": " << doneText << "\n";
        return kDone;
    }
    // Failures go to standard error in both modes, so the JSON on standard output stays one
    // document.
    tell(amplifier + ": " + describeReport(report));
    if (g_stop) tell("interrupted: nothing after the step under way was sent");
    return exitFor(report);
}

// Where a damaged frame of a restore's source is: the line of a group file,
// or the amplifier and its block in a backup folder.
std::string damagedFrameText(const RestoreSource& source, const std::string& path,
                             const AmplifierRecord& record, const DamagedFrame& damaged) {
    // Group 0 stands for the block in use, 1 and up for the stored groups.
    const std::string block = damaged.group == 0 ? liveStepName() : groupStepName(damaged.group);
    switch (source.kind) {
        case RestoreSource::Kind::SingleGroupFile:
            return path + ": its block";
        case RestoreSource::Kind::EightGroupFile:
            return path + " line " + std::to_string(damaged.group) + " (" + block + ")";
        case RestoreSource::Kind::BackupFolder:
            break;
    }
    return path + ": " + record.port + "#" + std::to_string(record.shownId) + ", " + block;
}

}  // namespace

// Works in four steps: sort the targets, scan the bare lines, read each amplifier, write the
// folder. writeBackupFolder is called once, after every amplifier has been read, so a failure or a
// signal before that leaves the previous backup as it was.
int runBackup(const Options& options, const std::vector<std::string>& targets,
              const std::string& dir, bool allowFewer) {
    // Amplifiers by name, or every ID a census finds on a bare line.
    std::vector<AmplifierName> amplifiers;
    std::vector<LineName> bareLines;
    for (const auto& t : targets) {
        // The # decides: COM4#3 is an amplifier, COM4 a whole line to be scanned, and both kinds
        // may be mixed. Amplifiers named directly come first in the backup and are not compared
        // with the previous one.
        if (t.find('#') != std::string::npos) {
            auto parsed = parseAmplifierName(t);
            if (auto* why = std::get_if<std::string>(&parsed)) return fail({kUsage, *why});
            amplifiers.push_back(std::get<AmplifierName>(parsed));
        } else {
            auto parsed = parseLineName(t);
            if (auto* why = std::get_if<std::string>(&parsed)) return fail({kUsage, *why});
            bareLines.push_back(std::get<LineName>(parsed));
        }
    }
    // What is in the way is said before any amplifier is read: the backup
    // would be refused at the end all the same.
    PlainFileStore files;
    const BackupPlace place = inspectBackupPlace(files, dir);
    if (place.state == BackupPlace::State::InTheWay) return fail({kUsage, place.refusal});

    Lines lines(options);
    std::vector<std::string> leftOut;
    // A line that fails ends the whole backup, unlike in status or recall, since going on would
    // write a backup without its amplifiers.
    for (const auto& line : bareLines) {
        auto session = lines.session(line);
        if (auto* failure = std::get_if<Failure>(&session)) return fail(*failure);
        // The IDs the previous backup holds for this port, matched by the port's text. The census
        // gets them so that it can name those that did not answer.
        std::vector<int> previousIds;
        for (const auto& held : place.previous.amplifiers)
            if (held.port == line.text) previousIds.push_back(held.shownId);
        const auto backupCensus =
            runBackupCensus(std::get<LineSession*>(session)->client(), previousIds, &g_stop);
        const auto& found = backupCensus.census;
        if (found.linkLost) return fail({kLineFailed, line.text + ": the line was lost"});
        if (found.lineBusy)
            return fail(
                {kLineFailed, line.text + ": " + accessFailureText(AccessFailure::LineBusy)});
        if (found.stopped)
            return fail({kNoAnswer, "interrupted; the previous backup is untouched"});
        for (const auto& e : found.entries) {
            // A doubtful ID stops the backup: with two amplifiers on one ID it would not be clear
            // whose settings were saved.
            if (e.verdict == CensusEntry::Verdict::PossibleDuplicate)
                return fail({kNoAnswer, line.text + "#" + std::to_string(e.shownId) +
                                            ": garbled or doubled answers (two amplifiers with "
                                            "one ID?); the previous backup is untouched"});
            amplifiers.push_back({line, e.shownId});
        }
        // Tested before the missing ones, so that --allow-fewer cannot turn a silent line into a
        // backup without its amplifiers.
        if (found.entries.empty())
            return fail({kNoAnswer,
                         line.text + ": no amplifier answered; the previous backup is untouched"});
        std::string missing;
        for (const int id : backupCensus.missing) {
            const std::string name = line.text + "#" + std::to_string(id);
            missing += (missing.empty() ? "" : ", ") + name;
            leftOut.push_back(name);
        }
        if (!missing.empty() && !allowFewer)
            return fail({kNoAnswer, "the previous backup in " + dir + " holds " + missing +
                                        ", which did not answer now; it is untouched. If " +
                                        (backupCensus.missing.size() > 1 ? "they have" : "it has") +
                                        " left the line, back up with --allow-fewer"});
        if (!missing.empty()) tell(missing + ": not in the new backup (--allow-fewer)");
    }

    BackupContents contents;
    for (const auto& amp : amplifiers) {
        auto session = lines.session(amp.line);
        if (auto* failure = std::get_if<Failure>(&session)) return fail(*failure);
        auto access = std::get<LineSession*>(session)->access(amp.shownId);
        Progress progress("backup " + amp.text());
        TransferReport report;
        // std::ref keeps one Progress in use. A copy would note on its own that a bar was drawn,
        // and the destructor of this one would not know to end the line.
        auto record = readAmplifier(access, amp.line.text, report, std::ref(progress));
        if (!record) {
            tell(amp.text() + ": " + describeReport(report));
            tell("the previous backup in " + dir + " is untouched");
            // Without a record the command must not end with 0, so a report that names no trouble
            // still gives 4.
            return exitFor(report) == kDone ? kNoAnswer : exitFor(report);
        }
        contents.amplifiers.push_back(std::move(*record));
    }
    BackupWriteOptions writeOptions;
    writeOptions.programVersion = std::string("ampctl ") + AMPDESK_VERSION;
    const auto written = writeBackupFolder(files, dir, contents, writeOptions);
    if (!written.ok) return fail({written.refused ? kUsage : kBadFile, written.error});
    if (!written.note.empty()) tell(written.note);
    if (options.json) {
        json list = json::array();
        for (const auto& r : contents.amplifiers)
            list.push_back({{"amplifier", r.port + "#" + std::to_string(r.shownId)},
                            {"stem", backupStem(r.port, r.shownId)}});
        json document{{"folder", dir}, {"amplifiers", list}};
        if (!leftOut.empty()) document["leftOut"] = leftOut;
        printJson(document);
    } else {
        for (const auto& r : contents.amplifiers)
            std::cout << r.port << "#" << r.shownId << " -> " << dir << "/"
                      << backupStem(r.port, r.shownId) << "-*\n";
    }
    return kDone;
}

// Nothing is written until the source is read, the parts to write are chosen, its frames are
// checked and the amplifier has answered. The kind of the source decides what record holds, and
// hasLive and hasGroups keep track of it.
int runRestore(const Options& options, const std::string& sourcePath,
               const std::string& amplifierText, bool live, bool groups) {
    auto parsed = parseAmplifierName(amplifierText);
    if (auto* why = std::get_if<std::string>(&parsed)) return fail({kUsage, *why});
    const auto amp = std::get<AmplifierName>(parsed);
    // Everything is read and checked before anything is sent.
    PlainFileStore files;
    const auto source = readRestoreSource(files, sourcePath);
    if (!source.ok) return fail({kBadFile, source.error + "; nothing was sent"});
    AmplifierRecord record;
    bool hasLive = false;
    bool hasGroups = false;
    switch (source.kind) {
        case RestoreSource::Kind::SingleGroupFile:
            record.liveBlockText = source.liveBlockText;
            hasLive = true;
            break;
        case RestoreSource::Kind::EightGroupFile:
            record.groupBlockTexts = source.groupBlockTexts;
            hasGroups = true;
            break;
        case RestoreSource::Kind::BackupFolder: {
            const auto& all = source.backup.amplifiers;
            // A folder with a single amplifier is taken whatever its name, so its settings can go
            // to another unit. With several, port and ID must both match the target: a folder with
            // COM4#1 and COM4#2 restored to COM4#3 is refused, with the names listed.
            const AmplifierRecord* chosen = all.size() == 1 ? &all.front() : nullptr;
            for (const auto& r : all)
                if (r.port == amp.line.text && r.shownId == amp.shownId) chosen = &r;
            if (!chosen) {
                std::string names;
                for (const auto& r : all)
                    names += (names.empty() ? "" : ", ") + r.port + "#" + std::to_string(r.shownId);
                return fail({kUsage, sourcePath + " holds several amplifiers (" + names +
                                         "); restore to one of them by its name"});
            }
            record = *chosen;
            hasLive = hasGroups = true;
            break;
        }
    }
    // Without a flag everything the source holds is restored: a single-group file gives live
    // alone, a backup folder both.
    if (!live && !groups) {
        live = hasLive;
        groups = hasGroups;
    }
    if ((live && !hasLive) || (groups && !hasGroups))
        return fail(
            {kUsage, sourcePath + (live && !hasLive ? " holds no block in use (--live)"
                                                    : " holds no stored groups (--groups)")});
    // Every frame the source holds is checked whole, also those not asked
    // for: a file damaged anywhere is not written from at all.
    if (const auto damaged = firstDamagedFrame(record, hasLive, hasGroups))
        return fail({kBadFile, damagedFrameText(source, sourcePath, record, *damaged) + ": " +
                                   damaged->problem + "; nothing was sent"});

    Lines lines(options);
    auto session = lines.session(amp.line);
    if (auto* failure = std::get_if<Failure>(&session)) return fail(*failure);
    auto access = std::get<LineSession*>(session)->access(amp.shownId);
    // The amplifier must be there before the first write.
    if (!access.status()) return fail(accessFailure(amp, access.failure()));
    Progress progress("restore " + amp.text());
    const auto report = restoreAmplifier(access, record, live, groups, std::ref(progress));
    json document = json::array();
    const int exit =
        finish(options, document, amp.text(), report,
               "restored and read back (" + std::to_string(report.done.size()) + " steps)");
    if (options.json) printJson({{"restored", document}});
    return exit;
}

// The source block is read once, before a target is written, and each target gets that same
// payload. Names on both sides are parsed first, so a typing error opens no line.
int runCopy(const Options& options, const std::string& sourceText, const std::string& targetList) {
    auto parsed = parseAmplifierName(sourceText);
    if (auto* why = std::get_if<std::string>(&parsed)) return fail({kUsage, *why});
    const auto source = std::get<AmplifierName>(parsed);
    std::vector<std::string> targetTexts;
    // Splits at the commas. In A#1,B#2 the comma at 3 gives the piece before it and start 4; no
    // comma follows, so the rest is the last piece and the loop ends. An empty piece, as after a
    // trailing comma, is kept and goes to amplifierNames like the others.
    for (std::size_t start = 0;;) {
        const auto comma = targetList.find(',', start);
        targetTexts.push_back(targetList.substr(
            start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    auto targets = amplifierNames(targetTexts);
    if (auto* failure = std::get_if<Failure>(&targets)) return fail(*failure);

    // The targets go through the same Lines, so one on the source's line uses the session already
    // open.
    Lines lines(options);
    auto session = lines.session(source.line);
    if (auto* failure = std::get_if<Failure>(&session)) return fail(*failure);
    auto from = std::get<LineSession*>(session)->access(source.shownId);
    const auto block = from.liveBlock();
    if (!block) return fail(accessFailure(source, from.failure()));
    ParameterBlock payload{};
    std::copy(block->Payload.begin(), block->Payload.end(), payload.begin());

    json document = json::array();
    const int exit = forEachAmplifier(
        lines, std::get<std::vector<AmplifierName>>(targets),
        [&](const AmplifierName& target, AmplifierAccess& to) {
            // finish adds the target's entry to the document and turns the outcome into the status
            // of this step. A target whose line does not open never gets here: it has a message
            // and a status, but no entry.
            return finish(options, document, target.text(), copyLiveVerified(to, payload),
                          "block in use copied from " + source.text() + " and read back");
        });
    if (options.json) printJson({{"source", source.text()}, {"copied", document}});
    return exit;
}

int runRecall(const Options& options, const std::vector<std::string>& texts, int preset) {
    // Checked before a name is parsed or a line opened; recallVerified gets the number as the user
    // counts it, from 1.
    if (preset < 1 || preset > PresetList::kLoadEntries)
        return fail({kUsage, "--preset must be from 1 to 8, the groups the window recalls"});
    auto names = amplifierNames(texts);
    if (auto* failure = std::get_if<Failure>(&names)) return fail(*failure);
    Lines lines(options);
    json document = json::array();
    const int exit = forEachAmplifier(
        lines, std::get<std::vector<AmplifierName>>(names),
        [&](const AmplifierName& amp, AmplifierAccess& access) {
            return finish(options, document, amp.text(), recallVerified(access, preset),
                          "preset " + std::to_string(preset) + " recalled and verified");
        });
    if (options.json) printJson({{"recalled", document}});
    return exit;
}

// Each amplifier goes through read, change, write and read back in turn. The writes are not undone
// when a later one fails: the report lists the settings that went through and the one under way.
int runSet(const Options& options, const std::vector<std::string>& words) {
    std::vector<std::string> ampTexts;
    std::vector<std::pair<std::string, std::string>> settings;
    for (const auto& w : words) {
        // Only the first = splits, so a value may contain another: NAME=a=b gives NAME and a=b.
        // Amplifiers and pairs may come in any order, and each pair is meant for every amplifier
        // named.
        const auto eq = w.find('=');
        if (eq == std::string::npos)
            ampTexts.push_back(w);
        else
            settings.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    }
    if (ampTexts.empty() || settings.empty())
        return fail(
            {kUsage, "set takes amplifiers and NAME=VALUE pairs (ampctl set --list names them)"});
    auto names = amplifierNames(ampTexts);
    if (auto* failure = std::get_if<Failure>(&names)) return fail(*failure);
    // Every name and value is checked before anything is sent.
    {
        // A scratch state takes the settings with ID index 0, and the frames made here are
        // dropped. Only r.ok counts, so a wrong name in the last pair stops the command before the
        // first write.
        DeviceState probe;
        for (const auto& [name, value] : settings) {
            const auto r = applySetting(probe, 0, name, value);
            if (!r.ok) return fail({kUsage, r.error});
        }
    }
    Lines lines(options);
    int exit = kDone;
    json document = json::array();
    for (const auto& amp : std::get<std::vector<AmplifierName>>(names)) {
        if (g_stop) break;
        auto session = lines.session(amp.line);
        if (auto* failure = std::get_if<Failure>(&session)) {
            exit = fail(*failure);
            continue;
        }
        auto access = std::get<LineSession*>(session)->access(amp.shownId);
        // The amplifier's own block, so that a section write carries its
        // other values unchanged.
        const auto before = access.liveBlock();
        if (!before) {
            exit = fail(accessFailure(amp, access.failure()));
            continue;
        }
        DeviceState state;
        BlockCodec::DecodeBlockText(toHex(before->bytes()), state);
        json changes = json::array();
        std::vector<DeviceFrame> sent;
        TransferReport report;
        for (const auto& [name, value] : settings) {
            // Shown IDs count from 1 and applySetting takes them from 0, so amplifier 3 is passed
            // as 2. The one state goes through all the settings and starts from what the amplifier
            // holds.
            const auto r = applySetting(state, amp.shownId - 1, name, value);
            // Set before the first frame, so a failure names the setting it hit; cleared once all
            // its frames are out.
            report.inProgress = name;
            for (const auto& f : r.frames) {
                if (!access.writeFrame(f)) {
                    report.failure = access.failure();
                    // Leaves only the loop over the frames; the test after it ends the settings as
                    // well.
                    break;
                }
                sent.push_back(f);
            }
            if (report.failure != AccessFailure::None) break;
            // r.shown can differ from the value typed, as when it was clamped to its range.
            report.done.push_back(name + "=" + r.shown);
            report.inProgress.clear();
            changes.push_back({{"name", name}, {"value", r.shown}, {"clamped", r.clamped}});
            if (!options.json)
                std::cout << amp.text() << ": " << name << " = " << r.shown
                          << (r.clamped ? " (clamped to its range)" : "") << "\n";
        }
        // After a failed write there is no read back, and the report lists the settings already
        // sent without a comparison.
        if (report.failure == AccessFailure::None) {
            // Read back: every section written must hold what was sent.
            const auto after = access.liveBlock();
            if (!after) {
                report.failure = access.failure();
                report.inProgress = "read back";
            } else {
                report.mismatch = sectionWritesMismatch(sent, *after);
            }
        }
        json entry = reportJson(amp.text(), report);
        entry["changes"] = changes;
        document.push_back(entry);
        if (!report.ok()) {
            tell(amp.text() + ": " + describeReport(report));
            exit = exitFor(report);
        }
    }
    if (options.json) printJson({{"set", document}});
    return exit;
}

}  // namespace ampdesk::ctl
