#pragma once

#include <functional>
#include <string>
#include <vector>

#include "call_log.h"
#include "device_state_view.h"
#include "operation_flags.h"
#include "reply_events.h"
#include "transfer_view.h"

namespace ampdesk::test {

// What a block, a status or a connection makes the window show, as lines of
// the log.
class FakeDeviceStateView : public DeviceStateView {
public:
    explicit FakeDeviceStateView(CallLog& log) : m_log(log) {}

    // The load list as the last refill left it.
    std::vector<std::string> presetLoadEntries;

    void setMasterVolume(int position, const std::string& caption) override {
        m_log.add("slider " + std::to_string(position) + " " + caption);
    }
    void setOutputInverted(int output, bool inverted) override {
        m_log.add("polarity " + std::to_string(output) + (inverted ? " -" : " +"));
    }
    void setOutputMuted(int output, bool muted) override {
        m_log.add("mute " + std::to_string(output) + (muted ? " on" : " off"));
    }
    void setBassCompensation(bool on) override { m_log.add(on ? "bass on" : "bass off"); }
    void showBridgeMode(bool bridged) override { m_log.add(bridged ? "bridge on" : "bridge off"); }
    void setMasterPolarityCaption(const std::string& caption) override {
        m_log.add("masterPolarity " + caption);
    }
    void recomputeCrossoverCurve(int channel, FilterSide side, const CrossoverFilter&) override {
        m_log.add("crossover " + std::to_string(channel) +
                  (side == FilterSide::HighPass ? " HP" : " LP"));
    }
    void recomputeBandCurve(int flatBand, const EqBand&) override {
        m_log.add("band " + std::to_string(flatBand));
    }
    void setTemperatureText(const std::string& text) override { m_log.add("temperature " + text); }
    void setAttenuationText(const std::string& text) override { m_log.add("attenuation " + text); }
    void selectTempSetting(int index) override {
        m_log.add("tempSetting " + std::to_string(index));
    }
    void setLastLoadedGroupText(const std::string& text) override {
        m_log.add("lastGroup " + text);
    }
    void selectDeviceIdEntry(int index) override {
        m_log.add("deviceIdList " + std::to_string(index));
    }
    void disableConnectionLists() override { m_log.add("disableLists"); }
    void refillPresetLists(const std::vector<std::string>& entries, const std::string&) override {
        presetLoadEntries = entries;
        std::string all;
        for (const auto& e : entries) all += (all.empty() ? "" : "|") + e;
        m_log.add("presetLists " + all);
    }

private:
    CallLog& m_log;
};

// The progress box and the locks of the window's groups, as lines of the log.
class FakeTransferView : public TransferView {
public:
    explicit FakeTransferView(CallLog& log) : m_log(log) {}

    void showProgressBox(ProgressKind kind) override {
        m_log.add(kind == ProgressKind::BandReset ? "showProgress bandReset"
                                                  : "showProgress transfer");
    }
    void hideProgressBox() override { m_log.add("hideProgress"); }
    void setProgressBar(int percent) override { m_log.add("progress " + std::to_string(percent)); }
    void enableGroups(const std::vector<WindowGroup>& groups) override {
        m_log.add("enable " + groupNames(groups));
    }
    void disableGroups(const std::vector<WindowGroup>& groups) override {
        m_log.add("disable " + groupNames(groups));
    }
    void LockPanels() override { m_log.add("lock"); }
    void UnlockPanels() override { m_log.add("unlock"); }

private:
    static std::string groupNames(const std::vector<WindowGroup>& groups) {
        static const char* const names[] = {"EqFrame",       "BandTable", "Strip",
                                            "ConnectionBar", "FileBox",   "Presets"};
        std::string all;
        for (auto g : groups)
            all += (all.empty() ? "" : ",") + std::string(names[static_cast<int>(g)]);
        return all;
    }
    CallLog& m_log;
};

// The engine's events as lines of the log, for tests of the engine without
// the core. As the owning operations would, it clears the routing flag of
// each event it receives.
class FakeReplyEvents : public ReplyEvents {
public:
    explicit FakeReplyEvents(CallLog& log) : m_log(log) {}

    // What a disconnect does; run on linkLost and connectTimedOut.
    std::function<void()> onDisconnect;
    // The flags the events clear.
    OperationFlags* flags = nullptr;
    // What the events carried that is not logged: the held block, the
    // collected stored groups, how many status answers a search was told of
    // and how many messages went out.
    std::string held;
    std::vector<std::string> collected;
    int statusAnswers = 0;
    std::vector<int> answeredIds;
    int messagesWritten = 0;

    void parameterBlockArrived() override { m_log.add("event block"); }
    // Not "event ...": these frame every applied block.
    void applyingBlock() override { m_log.add("applying block"); }
    void blockApplied() override { m_log.add("block applied"); }
    void heldBlockReady(const std::string& blockText) override {
        held = blockText;
        m_log.add("event held");
        if (flags) flags->setInitialData(false);
    }
    void storedGroupArrived(const std::string& line) override { collected.push_back(line); }
    void statusAnswered(int wireId) override {
        ++statusAnswers;
        answeredIds.push_back(wireId);
    }
    void messageWritten() override { ++messagesWritten; }
    void blockForFile(const std::string& line) override {
        m_log.add("event forFile " + std::to_string(line.size()));
        if (flags) flags->setSingleSavePending(false);
    }
    void presetLoadAnswered() override {
        m_log.add("event presetLoad");
        if (flags) flags->setPresetLoadPending(false);
    }
    void storedGroupsCollected() override {
        m_log.add("event collected");
        if (flags) flags->stopCollecting();
    }
    void namesArrived() override { m_log.add("event names"); }
    void idChangeAcknowledged() override {
        m_log.add("event idAck");
        if (flags) flags->setIdChangeAckPending(false);
    }
    void presetSaveAcknowledged() override {
        m_log.add("event saveAck");
        if (flags) flags->setPresetSaveAckPending(false);
    }
    void connectTimedOut() override {
        m_log.add("disconnect");
        if (onDisconnect) onDisconnect();
    }
    void linkLost() override {
        m_log.add("disconnect");
        if (onDisconnect) onDisconnect();
    }

private:
    CallLog& m_log;
};

}  // namespace ampdesk::test
