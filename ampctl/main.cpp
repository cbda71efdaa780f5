// ampctl: the amplifiers of an installation from the command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "commands.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#endif

using namespace ampdesk::ctl;

namespace {

// Declares each subcommand beside the locals its options fill, parses once, then passes those
// locals to the run function of the subcommand named. CLI11 keeps references to the locals and
// writes them during parse(), so they must outlive it. A default such as ids stays as it is when
// its option is absent.
int runAmpctl(int argc, char** argv) {
    CLI::App app{
        "ampctl: every amplifier of an installation from the command line: census, status, "
        "show, diff, "
#ifdef AMPCTL_PLOT
        "plot, "
#endif
        "backup, restore, verified copy, recall, set.\n"
        "A line is COM4 (as the window lists it), /dev/ttyUSB0, tcp://host:port or "
        "rfc2217://host:port; an amplifier is LINE#ID (ID 1..255 as the window shows it).\n"
        "Exit status: 0 done, 1 diff found differences, 2 usage, 3 port or network failure, "
        "4 an amplifier did not answer, 5 a read-back differs, 6 a damaged or invalid file.",
        "ampctl"};
    // Only the documented options: on Windows, CLI11 would also read an
    // argument that begins with '/' (a root-relative path there) as one.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("ampctl ") + AMPDESK_VERSION);
    // Exactly one subcommand must be named, so a bare ampctl is a usage error. The dispatch at the
    // end relies on this.
    app.require_subcommand(1);
    // Lets a subcommand hand options it does not know up to the app, so status COM4#3 --json works
    // like --json status COM4#3. Subcommands copy this setting when they are created, so it must
    // come before the first add_subcommand().
    app.fallthrough();

    Options options;
    app.add_flag("--json", options.json, "machine output on standard output (see docs/ampctl.md)");
    app.add_option("--timeout", options.timeoutMs,
                   "how long an amplifier may stay silent after a request, in ms (default 40)")
        ->check(CLI::Range(1, 60000));
    app.add_flag("-v,--verbose", options.verbose, "the frame log on standard error");

    auto* ports = app.add_subcommand("ports", "the ports as the window lists them, with devices");

    std::vector<std::string> censusLines;
    std::string ids = "1-255";
    auto* census = app.add_subcommand("census", "which IDs answer on each line");
    // A vector positional takes one or more words: census COM4 COM5 --ids 1-32 gives two lines.
    census->add_option("LINE", censusLines, "lines to scan (at the same time)")->required();
    census->add_option("--ids", ids, "IDs to ask, as 1-32,40 (default 1-255)");

    std::vector<std::string> statusAmps;
    auto* status = app.add_subcommand(
        "status", "temperature, attenuation, the 20 preset names and the settings");
    status->add_option("AMP", statusAmps, "amplifiers, as COM4#3")->required();

    std::string showSource;
    // One variable serves every subcommand with --group, since a run parses just one of them. It
    // stays empty when the option is absent, which no number could express.
    std::optional<int> group;
    auto* show = app.add_subcommand("show", "every parameter of a block, with its unit");
    show->add_option("SOURCE", showSource,
                     "a single-group file, an eight-group file (with --group) or an amplifier")
        ->required();
    show->add_option("--group", group, "the group of an eight-group file (1-20)");

    std::string diffLeft, diffRight;
    auto* diff = app.add_subcommand("diff", "what differs between two blocks (exit 1 if any)");
    diff->add_option("SOURCE1", diffLeft, "as for show")->required();
    diff->add_option("SOURCE2", diffRight, "as for show")->required();
    diff->add_option("--group", group, "the group of eight-group files (1-20)");

    std::vector<std::string> backupTargets;
    std::string backupDir;
    auto* backup = app.add_subcommand(
        "backup", "live block, 20 stored groups, names, settings and status into a folder");
    backup
        ->add_option("AMP|LINE", backupTargets,
                     "amplifiers, or lines (every ID the census finds there)")
        ->required();
    backup
        ->add_option("--to", backupDir,
                     "the backup folder (a previous backup there is replaced only when the new "
                     "one is complete; a folder holding anything else is refused)")
        ->required();
    bool allowFewer = false;
    backup->add_flag("--allow-fewer", allowFewer,
                     "a line's census may find fewer amplifiers than the previous backup in the "
                     "folder holds (they really left the line)");

    std::string restoreSource, restoreAmp;
    bool restoreLive = false, restoreGroups = false;
    auto* restore = app.add_subcommand(
        "restore", "write a file or a backup into an amplifier, each part read back");
    restore->add_option("FILE|DIR", restoreSource, "a group file or a backup folder")->required();
    restore->add_option("AMP", restoreAmp, "the amplifier, as COM4#3")->required();
    // The parser accepts --live and --groups together, alone or not at all; runRestore receives
    // both flags as they are.
    restore->add_flag("--live", restoreLive, "the block in use only");
    restore->add_flag("--groups", restoreGroups, "the 20 stored groups (and names) only");

    // The targets arrive as one comma-separated word, such as COM4#1,COM4#2, and reach runCopy
    // unsplit, unlike the vectors of the other commands.
    std::string copySource, copyTargets;
    auto* copy =
        app.add_subcommand("copy", "one amplifier's block in use into others, each read back");
    copy->add_option("AMP", copySource, "the source amplifier")->required();
    copy->add_option("--to", copyTargets, "AMP[,AMP...]")->required();

    std::vector<std::string> recallAmps;
    int preset = 0;
    auto* recall = app.add_subcommand("recall", "recall a stored preset and verify it");
    recall->add_option("AMP", recallAmps, "amplifiers")->required();
    recall->add_option("--preset", preset, "the preset, 1-8 as the window offers them")->required();

    std::vector<std::string> setWords;
    bool setList = false;
    auto* set = app.add_subcommand(
        "set", "parameters by name, clamped and snapped as the window does, read back");
    // Not required(), because set --list is complete without any words. Amplifiers and NAME=VALUE
    // settings share this list in the order typed.
    set->add_option("AMP|NAME=VALUE", setWords, "amplifiers and settings, as COM4#3 out1.mute=on");
    set->add_flag("--list", setList, "every name with its range and unit");

#ifdef AMPCTL_PLOT
    std::string plotSource, plotOut, plotSection = "master";
    auto* plot = app.add_subcommand(
        "plot", "the response graph of a block, as the window draws it, into a picture file");
    plot->add_option("SOURCE", plotSource, "as for show")->required();
    plot->add_option("--out", plotOut, "FILE.png, FILE.svg or FILE.pdf")->required();
    plot->add_option("--section", plotSection, "master (the default), out1, out2 or out3")
        ->check(CLI::IsMember({"master", "out1", "out2", "out3"}));
    plot->add_option("--group", group, "the group of an eight-group file (1-20)");
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too; exit() prints their text and returns
        // 0. For errors it returns CLI11's own codes, such as 106 for a missing --preset, and
        // these are folded into kUsage to keep to the documented statuses.
        const int code = app.exit(e);
        return code == 0 ? kDone : kUsage;
    }
    // Comes after parsing, when help and usage errors have already returned, and before any
    // command starts.
    catchInterrupts();

    // At most one of these tests is true, so their order does not matter. A new subcommand needs
    // its own line here.
    if (ports->parsed()) return runPorts(options);
    if (census->parsed()) return runCensus(options, censusLines, ids);
    if (status->parsed()) return runStatus(options, statusAmps);
    if (show->parsed()) return runShow(options, showSource, group);
    if (diff->parsed()) return runDiff(options, diffLeft, diffRight, group);
    if (backup->parsed()) return runBackup(options, backupTargets, backupDir, allowFewer);
    if (restore->parsed())
        return runRestore(options, restoreSource, restoreAmp, restoreLive, restoreGroups);
    if (copy->parsed()) return runCopy(options, copySource, copyTargets);
    if (recall->parsed()) return runRecall(options, recallAmps, preset);
#ifdef AMPCTL_PLOT
    if (plot->parsed()) return runPlot(options, plotSource, group, plotOut, plotSection);
#endif
    if (set->parsed()) {
        if (setList) return runSetList(options);
        return runSet(options, setWords);
    }
    // Reached only if a declared subcommand has no line above.
    return kUsage;
}

}  // namespace

#ifdef _WIN32
// Windows hands the arguments over in UTF-16 whatever its code page; below
// here everything is UTF-8 (a backup folder may be named in Chinese), and so
// is what the console is told to show.
int wmain(int argc, wchar_t** wideArgv) {
    // Owns the UTF-8 text that argv points into, so it must live until runAmpctl returns.
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        // The path converts UTF-16 to UTF-8, so one character may become several bytes: U+00E9
        // becomes C3 A9. The next line copies the char8_t units into plain char.
        const std::u8string text = std::filesystem::path(wideArgv[i]).u8string();
        arguments.emplace_back(text.begin(), text.end());
    }
    std::vector<char*> argv;
    // Pointers are taken only once the vector is complete: growing it could move the strings and
    // leave earlier pointers dangling.
    for (auto& argument : arguments) argv.push_back(argument.data());
    // argv[argc] must be null, as for an ordinary main; argc does not count it.
    argv.push_back(nullptr);
    ::SetConsoleOutputCP(CP_UTF8);
    return runAmpctl(argc, argv.data());
}
#else
int main(int argc, char** argv) {
    return runAmpctl(argc, argv);
}
#endif
