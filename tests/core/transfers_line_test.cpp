/*
 * Runs eight kinds of transfer against a simulated amplifier on a virtual clock and judges them by
 * the recorded writes, the dialogs, the files and the amplifier's memory. One suite marks edits,
 * stops the clock at a chosen point of the send cycle, clicks a transfer and classifies what was
 * written from the click on. The other disconnects from inside a file dialog, then checks that
 * nothing more is written and that a second connect works. Both connect first, then clear the
 * dialogs, click, and advance the clock, as the outcome appears only while time passes.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "block_codec.h"
#include "group_file.h"
#include "presets_test_fixture.h"
#include "protocol_texts.h"
#include "single_group_file.h"

// A transfer owns the serial line: no edit, poll or other frame of the send
// cycle may reach the port while it runs, whatever was under way when the
// user clicked. Each case asserts on the bytes the amplifier received and on
// the outcome the user sees.

namespace ampdesk::test {
namespace {

// A new value also needs a case in name(), in click() and in the outcome switch of the first test,
// plus an entry in the instantiation lists. isBroadcast() and supersedesEdits() then decide which
// of the general checks apply to it.
enum class Transfer {
    PresetLoad,
    PresetSave,
    EightSave,
    SingleSave,
    SingleLoad,
    EightLoad,
    InitialFromAmplifier,
    InitialFromFile,
};

// What the send cycle was doing at the click.
enum class InFlight {
    SendPending,     // the scan took an edit; Timer7 is about to write it
    RestartPending,  // an edit was written; Timer4 is about to restart polling
    Queued,          // three edits: one taken, two waiting for the scan
};

std::string name(Transfer t) {
    switch (t) {
        case Transfer::PresetLoad:
            return "PresetLoad";
        case Transfer::PresetSave:
            return "PresetSave";
        case Transfer::EightSave:
            return "EightSave";
        case Transfer::SingleSave:
            return "SingleSave";
        case Transfer::SingleLoad:
            return "SingleLoad";
        case Transfer::EightLoad:
            return "EightLoad";
        case Transfer::InitialFromAmplifier:
            return "InitialFromAmplifier";
        case Transfer::InitialFromFile:
            return "InitialFromFile";
    }
    // Reached only by a value outside the enum. Without a default label, compilers that check
    // switches can report an enumerator that was forgotten above.
    return {};
}
std::string name(InFlight f) {
    switch (f) {
        case InFlight::SendPending:
            return "SendPending";
        case InFlight::RestartPending:
            return "RestartPending";
        case InFlight::Queued:
            return "Queued";
    }
    return {};
}

// These two connect by their own route in connectFor(), run without the answer delay and are not
// required to poll afterwards.
bool isBroadcast(Transfer t) {
    return t == Transfer::InitialFromAmplifier || t == Transfer::InitialFromFile;
}
// The transfers whose data supersedes the edits queued before them; the
// others send those edits first.
bool supersedesEdits(Transfer t) {
    // PresetSave, EightSave, SingleSave and EightLoad remain: for them an edit may still go out
    // after the click, but only ahead of the transfer's first frame.
    return t == Transfer::PresetLoad || t == Transfer::SingleLoad || isBroadcast(t);
}

// A status request of the poller; the initial-data copy sends its own to
// every amplifier.
bool isPoll(const Bytes& b) {
    // Byte 3 is compared with the broadcast ID, so a status request to one amplifier counts as a
    // poll while the same request sent to all of them counts as a frame of the transfer.
    return b.size() == 12 && b[4] == 0xA2 && b[6] == DeviceFrame::kCmdStatus &&
           b[3] != ConnectionIds::kBroadcast;
}
// Kept apart from the transfer's own frames because it comes after them: counting it would stretch
// the checked range over polls that may rightly have resumed by then.
bool isSettingsRequest(const Bytes& b) {
    return b.size() == 20 && b[4] == 0xA2 && b[6] == DeviceFrame::kCmdSettings;
}
// Has the same length as a settings request, so the kind in byte 4 tells them apart. The limit on
// byte 6 keeps writes with higher command numbers, which belong to transfers, from passing as
// edits.
bool isSectionWrite(const Bytes& b) {
    return b.size() == 20 && b[4] == DeviceFrame::kWrite && b[6] <= 0x0A;
}

// Makes blocks that can be told apart. Seed 3 gives 0x43, 3 and 0xC3 at the three offsets. Seeds 4
// and 20 share 0xC4 at offset 319, since only the low four bits are kept there, but still differ
// at the other two.
VirtualAmplifier::Block markedBlock(int seed) {
    auto block = VirtualAmplifier::defaultBlock();
    block[0] = static_cast<std::uint8_t>(0x40 + seed);
    block[210] = static_cast<std::uint8_t>(seed);
    block[319] = static_cast<std::uint8_t>(0xC0 | (seed & 0x0F));
    return block;
}

// An edit of the window: the state changed, its section marked.
struct Edit {
    // The message type is what MarkSection() takes to queue the edit; block and section locate the
    // same data in the amplifier's memory for the later comparison. All of them must describe the
    // field that apply changes.
    int messageType;
    std::uint8_t block;
    std::uint8_t section;
    void (*apply)(DeviceState&);
};
// The three edits lie in different blocks (0, 3 and 5), so each needs its own section write and
// none can be covered by another's.
const Edit kOutputGain{1, 0, 0, [](DeviceState& s) { s.Outputs[0].Gain = 77; }};
const Edit kMasterVolume{SendScheduler::kMasterMain, 3, 0,
                         [](DeviceState& s) { s.Master.Volume = 151; }};
const Edit kMasterBand{30, 5, 0, [](DeviceState& s) { s.Master.Bands[0].PeakGain = 139; }};

// The preset rig with what every transfer needs: the files the loads read,
// the broadcast connect of the initial-data copy, and the click that starts
// each transfer.
class TransferRig : public PresetsRig {
public:
    // This amplifier is never attached to the line; it only produces answers whose hex text
    // becomes the input files. Its live block is marked with seed 0 and its stored groups with
    // seeds 1 to 20, so a test can tell from the received block which file and group it came from.
    explicit TransferRig(Edition edition) : PresetsRig(edition) {
        VirtualAmplifier source(9);
        source.setLiveBlock(markedBlock(0));
        files.setFile("/pc/single-in", SingleGroupFile::write(toHex(source.blockAnswer().bytes())));
        std::vector<std::string> groups;
        for (int g = 1; g <= 20; ++g) {
            source.setStoredGroup(g, markedBlock(g));
            groups.push_back(toHex(source.storedGroupAnswer(static_cast<std::uint8_t>(g)).bytes()));
        }
        files.setFile("/pc/eight-in", groupFileText(groups));
    }

    // Connected to the amplifier with ID 1, in broadcast mode for the
    // initial-data copy (whose connect shows the initial-data box).
    VirtualAmplifier& connectFor(Transfer t) {
        // The ordinary route waits for names and settings, whereas the broadcast route below stops
        // with the initial-data box showing, which is where the copy is started.
        if (!isBroadcast(t)) return connectTo(1);
        VirtualAmplifier* amp = line.findByShownId(1);
        if (!amp) amp = &line.addAmplifier(1);
        // The click is made only when broadcast mode is off, so a second call in the same test
        // does not depend on the mode the first one left.
        if (!core->engine().ids().broadcast()) core->idAssignment().RzButton8Click();
        dialogs.clear();
        dialogs.answerYes(true);
        auto& c = core->connection();
        // The connect button acts on its caption: anything but the exact disconnected text would
        // make the click below disconnect.
        c.setButtonCaption(devicesText(DevicesText::Button3Disconnected, edition()));
        c.fillPortList();
        c.Button3Click();
        clock.advance(2000);
        EXPECT_TRUE(link.PortOpen());
        EXPECT_TRUE(core->engine().ids().broadcast());
        return *amp;
    }

    void click(Transfer t) {
        switch (t) {
            case Transfer::PresetLoad:
                // List positions count from 0 and stored groups from 1: index 2 loads group 3, and
                // index 1 in the save case below writes group 2. The outcome checks rely on these
                // numbers.
                presets.loadIndex = 2;
                core->presets().RzButton9Click();
                break;
            case Transfer::PresetSave:
                presets.saveIndex = 1;
                presets.name = "stage";
                core->presets().RzButton10Click();
                break;
            case Transfer::EightSave:
                // The answer has to be queued before the click, because the dialog is modal and
                // asks for it while the transfer code is running.
                dialogs.answerSave("/pc/eight");
                core->eightGroups().Button4Click();
                break;
            case Transfer::SingleSave:
                dialogs.answerSave("/pc/single");
                core->singleGroup().Button6Click();
                break;
            case Transfer::SingleLoad:
                dialogs.answerOpen("/pc/single-in");
                core->singleGroup().Button7Click();
                break;
            case Transfer::EightLoad:
                dialogs.answerOpen("/pc/eight-in");
                core->eightGroups().Button5Click();
                break;
            case Transfer::InitialFromAmplifier:
                core->initialData().Button10Click("1");
                break;
            case Transfer::InitialFromFile:
                dialogs.answerOpen("/pc/single-in");
                core->initialData().Button11Click();
                break;
        }
    }
};

std::string editionPrefix(Edition e) {
    return e == Edition::A ? "A_" : "B_";
}

using Row = std::tuple<Edition, Transfer, InFlight>;

class TransfersOwnTheLine : public testing::TestWithParam<Row>, public TransferRig {
protected:
    // GetParam() can be used this early because googletest sets the parameter before it constructs
    // the fixture.
    TransfersOwnTheLine() : TransferRig(std::get<0>(GetParam())) {}

    Transfer transfer() const { return std::get<1>(GetParam()); }
    InFlight inFlight() const { return std::get<2>(GetParam()); }

    void makeEdits() {
        edits = {kMasterVolume};
        if (inFlight() == InFlight::Queued) edits = {kMasterVolume, kOutputGain, kMasterBand};
        for (const auto& e : edits) {
            // The state changes before its section is marked, so whenever the scan encodes the
            // section it finds the new value.
            e.apply(core->state());
            core->engine().MarkSection(e.messageType);
        }
        // After 20 ms the first edit has been taken but not written; after 300 ms it has been
        // written and the polling restart is still due. A change to the send cycle's intervals may
        // need new values here, or the cases no longer test the moment they are named after.
        clock.advance(inFlight() == InFlight::RestartPending ? 300 : 20);
    }

    // Whether the amplifier's block holds the window's values of the edits.
    bool amplifierHoldsEdits() const {
        // The expected bytes are encoded from the window's current state rather than written down
        // here, then compared at the section's offset in the live block. With three queued edits,
        // one missing section is enough to fail.
        for (const auto& e : edits) {
            const auto offset = VirtualAmplifier::sectionOffset(e.block, e.section);
            const auto want = BlockCodec::EncodeSection(core->state(), e.block, e.section);
            for (std::size_t k = 0; k < want.size(); ++k)
                if (amp->liveBlock()[*offset + k] != want[k]) return false;
        }
        return true;
    }

    // Points to an amplifier held by the line and stays null until the test body has connected, so
    // amplifierHoldsEdits() must not be called before that.
    VirtualAmplifier* amp = nullptr;
    std::vector<Edit> edits;
};

TEST_P(TransfersOwnTheLine, NothingElseReachesThePortAndTheTransferSucceeds) {
    amp = &connectFor(transfer());
    if (!isBroadcast(transfer())) {
        // Group 3 is the one the preset load asks for; its mark shows later that the live block
        // came from there.
        amp->setStoredGroup(3, markedBlock(3));
        // A slow amplifier: a poll restarted meanwhile would wipe its answers.
        line.setAnswerDelay(600);
    }
    dialogs.clear();
    makeEdits();
    // Taken after makeEdits(), so an edit already written in the RestartPending case is not held
    // against a transfer that supersedes edits.
    const auto from = written.size();
    const auto clickAt = clock.now();
    click(transfer());
    // Thirty virtual seconds must cover the twenty-group transfers with slow answers and also the
    // return to polling that is checked at the end.
    clock.advance(30000);

    const auto writes = writesSince(from);
    // The transfer's own frames: all but edits, polls and the settings
    // request that follows a preset load or save.
    std::optional<std::size_t> first, last;
    // Finds the first and last own frame. For the writes edit, header, payload, poll this gives 1
    // and 2, so the edit before and the poll after are allowed, while a poll between them would
    // lie inside the range.
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto& b = writes[i].bytes;
        if (isPoll(b) || isSectionWrite(b) || isSettingsRequest(b)) continue;
        if (!first) first = i;
        last = i;
    }
    ASSERT_TRUE(first.has_value()) << "the transfer wrote nothing";
    for (std::size_t i = *first; i <= *last; ++i) {
        SCOPED_TRACE("write " + std::to_string(i) + " at " +
                     std::to_string(writes[i].at - clickAt));
        EXPECT_FALSE(isPoll(writes[i].bytes)) << "a poll inside the transfer";
        EXPECT_FALSE(isSectionWrite(writes[i].bytes)) << "an edit inside the transfer";
        // A write of exactly the header's length announces a payload in the next write. The bound
        // is asserted first because the header could be the last write recorded.
        if (writes[i].bytes.size() == DeviceFrame::kHeaderSize) {
            ASSERT_LT(i + 1, writes.size());
            EXPECT_EQ(writes[i + 1].bytes.size(), 322u) << "the header's payload must follow it";
        }
    }
    // Runs to the end of the recording, not just to the last own frame: a queued edit must not
    // surface once the transfer has finished either.
    for (std::size_t i = *first; i < writes.size(); ++i)
        EXPECT_FALSE(isSectionWrite(writes[i].bytes)) << "an edit after the transfer began";
    if (supersedesEdits(transfer())) {
        for (const auto& w : writes) EXPECT_FALSE(isSectionWrite(w.bytes)) << "a superseded edit";
    }
    EXPECT_EQ(line.counters().badFrames, 0u);

    const auto& messages = dialogs.messages();
    switch (transfer()) {
        case Transfer::PresetLoad:
            // Taking front() of an empty list is no problem here, as the streamed message is
            // evaluated only when the expectation fails.
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(amp->liveBlock(), markedBlock(3));
            EXPECT_FALSE(core->engine().flags().presetLoadPending());
            break;
        case Transfer::PresetSave:
            EXPECT_EQ(messages,
                      std::vector<std::string>{protocolText(ProtocolText::PresetSaved, edition())});
            EXPECT_TRUE(amplifierHoldsEdits());
            // Saving stores what is live, so group 2 must equal the live block with the edits
            // already in it.
            EXPECT_EQ(amp->storedGroup(2), amp->liveBlock());
            break;
        case Transfer::EightSave: {
            EXPECT_TRUE(messages.empty()) << messages.front();
            const auto file = files.file("/pc/eight");
            ASSERT_TRUE(file.has_value()) << "no file written";
            // Twenty groups of 666 characters each, 13320 in all; a missing or doubled group
            // changes the size.
            EXPECT_EQ(file->size(), 20u * 666u);
            EXPECT_TRUE(amplifierHoldsEdits());
            break;
        }
        case Transfer::SingleSave:
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_TRUE(amplifierHoldsEdits());
            EXPECT_EQ(files.file("/pc/single"), toHex(amp->blockAnswer().bytes()) + "\r\n")
                << "the file holds what the window shows";
            break;
        case Transfer::SingleLoad:
        case Transfer::InitialFromFile:
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(amp->liveBlock(), markedBlock(0));
            break;
        case Transfer::EightLoad:
            EXPECT_TRUE(messages.empty()) << messages.front();
            // Each group carries its own seed, so groups written in the wrong order or to the
            // wrong slot fail too.
            for (int g = 1; g <= 20; ++g) EXPECT_EQ(amp->storedGroup(g), markedBlock(g)) << g;
            EXPECT_TRUE(amplifierHoldsEdits()) << "the stored groups leave the edits alone";
            break;
        case Transfer::InitialFromAmplifier:
            EXPECT_TRUE(messages.empty()) << messages.front();
            break;
    }
    // The line is the send cycle's again.
    EXPECT_TRUE(clock.isRunning("sendTimer"));
    if (!isBroadcast(transfer())) {
        EXPECT_TRUE(clock.isRunning("Timer1"));
        // Either of the last two writes may be the poll, so the check does not depend on where in
        // the cycle the clock stopped.
        EXPECT_TRUE(isPoll(written.back().bytes) || isPoll(written[written.size() - 2].bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTransfer, TransfersOwnTheLine,
    testing::Combine(
        testing::Values(Edition::A, Edition::B),
        testing::Values(Transfer::PresetLoad, Transfer::PresetSave, Transfer::EightSave,
                        Transfer::SingleSave, Transfer::SingleLoad, Transfer::EightLoad,
                        Transfer::InitialFromAmplifier, Transfer::InitialFromFile),
        testing::Values(InFlight::SendPending, InFlight::RestartPending, InFlight::Queued)),
    [](const testing::TestParamInfo<Row>& info) {
        // Builds names such as A_PresetLoad_Queued. Googletest requires them to be unique and to
        // hold only letters, digits and underscores.
        return editionPrefix(std::get<0>(info.param)) + name(std::get<1>(info.param)) + "_" +
               name(std::get<2>(info.param));
    });

// ---- The connection ends while a transfer's file dialog is open ----------------

using DialogRow = std::tuple<Edition, Transfer>;

class LinkEndsInADialog : public testing::TestWithParam<DialogRow>, public TransferRig {
protected:
    LinkEndsInADialog() : TransferRig(std::get<0>(GetParam())) {}
    Transfer transfer() const { return std::get<1>(GetParam()); }
};

TEST_P(LinkEndsInADialog, NothingIsSentAfterwardsAndTheNextConnectSucceeds) {
    connectFor(transfer());
    dialogs.clear();
    // The adapter is pulled while the dialog is open: the port watch disconnects.
    std::optional<std::size_t> writesAtEnd;
    // The callback runs while the dialog is open, inside the click or the advance below. The count
    // is taken after the disconnect, so frames written by disconnecting itself are allowed.
    dialogs.whileNextOpen([&] {
        core->connection().Button3Click();
        writesAtEnd = written.size();
        protocol.clear();
    });
    click(transfer());
    // The eight-group save's dialog opens once all groups are in.
    clock.advance(transfer() == Transfer::EightSave ? 16000 : 1000);
    ASSERT_TRUE(writesAtEnd.has_value()) << "the dialog never opened";
    EXPECT_FALSE(protocol.has("showProgress")) << "a transfer went on after the connection ended";
    ASSERT_FALSE(link.PortOpen());
    EXPECT_EQ(written.size(), *writesAtEnd) << "written after the connection ended";
    // A timer left running could write or report a time-out later, even though nothing has been
    // sent so far.
    for (const char* timer : {"Timer1", "intimer", "sendTimer", "Timer7", "Timer4"})
        EXPECT_FALSE(clock.isRunning(timer)) << timer << " runs on the closed link";

    dialogs.clear();
    connectFor(transfer());
    protocol.clear();
    // Gives leftovers of the abandoned transfer time to show themselves on the new connection.
    clock.advance(6000);
    // In broadcast mode the new box is still waiting for the user, so a hide or unlock now could
    // only come from the earlier copy.
    if (isBroadcast(transfer())) {
        EXPECT_FALSE(protocol.has("hideProgress")) << "an old copy's end hid the new box";
        EXPECT_FALSE(protocol.has("unlock")) << "an old copy's end unlocked the new connection";
    } else {
        EXPECT_TRUE(link.PortOpen());
        EXPECT_TRUE(clock.isRunning("Timer1"));
    }
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, LinkEndsInADialog,
                         testing::Combine(testing::Values(Edition::A, Edition::B),
                                          testing::Values(Transfer::SingleSave, Transfer::EightSave,
                                                          Transfer::SingleLoad, Transfer::EightLoad,
                                                          Transfer::InitialFromFile)),
                         [](const testing::TestParamInfo<DialogRow>& info) {
                             return editionPrefix(std::get<0>(info.param)) +
                                    name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace ampdesk::test
