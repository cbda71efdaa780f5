/*
 * Polls the amplifier for its status, watches for silence and decodes status and settings answers
 * into DeviceState and the view. The constructor puts its three timers into the shared context,
 * where SendScheduler also stops and restarts polling around its own messages. Answers are read as
 * hex text from the start of RxHexBuffer, so a handler has to run before the next poll clears that
 * buffer.
 */
#include "status_poller.h"

#include "status_answer.h"

#include "device_frame.h"
#include "hex_text.h"
#include "level_scales.h"
#include "protocol_texts.h"

namespace ampdesk {

StatusPoller::StatusPoller(ProtocolContext& context) : m_ctx(context) {
    auto& t = m_ctx.timers;
    auto& s = m_ctx.scheduler;
    t.Timer1 = s.createTimer("Timer1", 500, [this] { pollTick(); });
    t.intimer = s.createTimer("intimer", 2000, [this] { watchdogExpired(); });
    t.chcon = s.createTimer("chcon", 800, [this] { connectTimedOut(); });
}

void StatusPoller::pollTick() {
    auto& link = m_ctx.link;
    // With the port closed the watchdog is not armed either, so a closed port is not reported as a
    // lost link by this tick.
    if (!link.PortOpen()) return;
    // Whatever part of an answer is still waiting is dropped here.
    link.RxHexBuffer.clear();
    link.TxBytes.clear();
    sendFrame(link, DeviceFrame::statusRequest(m_ctx.ids.DeviceId));
    // Already running: the watchdog keeps counting from the first unanswered poll.
    m_ctx.timers.intimer->start();
}

void StatusPoller::watchdogExpired() {
    // The timer repeats until stopped, so it is stopped before the event and the message;
    // otherwise it could expire again.
    m_ctx.timers.intimer->stop();
    // In broadcast nobody answers polls.
    if (m_ctx.ids.broadcast()) return;
    m_ctx.events.linkLost();
    m_ctx.dialogs.showMessage(protocolText(ProtocolText::LinkLost, m_ctx.edition));
}

void StatusPoller::connectTimedOut() {
    m_ctx.timers.chcon->stop();
    // The connection stops its own handshake timers and disconnects.
    m_ctx.events.connectTimedOut();
    m_ctx.dialogs.showMessage(protocolText(ProtocolText::ConnectTimeout, m_ctx.edition));
}

int StatusPoller::payloadByte(int k) const {
    return headerByte(DeviceFrame::kHeaderSize + static_cast<std::size_t>(k));
}

int StatusPoller::headerByte(std::size_t offset) const {
    const auto& text = m_ctx.link.RxHexBuffer;
    const std::size_t pos = DeviceFrame::textAt(offset);
    // A byte takes two characters, so both must be present. Missing or non-hex text reads as 0,
    // which callers cannot tell from a real 0.
    if (pos + 2 > text.size()) return 0;
    auto value = hexByte(std::string_view(text).substr(pos, 2));
    return value ? *value : 0;
}

void StatusPoller::HandleStatus() {
    // A search credits the amplifier that answered, whichever probe is out:
    // over a slow link an answer can come after the next probe has gone.
    if (m_ctx.flags.searchRunning())
        m_ctx.events.statusAnswered(headerByte(DeviceFrame::kDeviceIdAt));
    // Five bytes suffice, since the status decoder reads nothing beyond payload byte 4.
    std::array<std::uint8_t, 5> payload{};
    for (std::size_t k = 0; k < payload.size(); ++k)
        payload[k] = static_cast<std::uint8_t>(payloadByte(static_cast<int>(k)));
    const auto status = StatusAnswer::fromPayload(payload);
    m_ctx.state.TemperatureIndex = status.temperatureIndex;
    m_ctx.view.setTemperatureText(status.temperatureText());
    m_ctx.state.Attenuation = status.attenuation;
    m_ctx.view.setAttenuationText(status.attenuationText());
}

void StatusPoller::HandleSettings() {
    SettingsAnswer::Payload payload{};
    for (std::size_t k = 0; k < payload.size(); ++k)
        payload[k] = static_cast<std::uint8_t>(payloadByte(static_cast<int>(k)));
    const auto settings = SettingsAnswer::fromPayload(payload);
    auto& s = m_ctx.state;
    // SendScheduler builds the next settings write from these four fields, so a value not stored
    // here would go back to the amplifier as whatever the state held before.
    s.LastLoadedGroup = settings.lastLoadedGroup;
    s.SettingsByte1 = settings.settingsBytes[0];
    s.SettingsByte2 = settings.settingsBytes[1];
    s.TempSettingIndex = settings.temperatureSetting;
    m_ctx.settingsLink = m_ctx.link.generation();
    m_ctx.view.selectTempSetting(s.TempSettingIndex);
    m_ctx.view.setLastLoadedGroupText(LastLoadedGroupText(s.LastLoadedGroup, m_ctx.edition));
}

// The number is zero-based and runs on across both prefixes: group 4 shows 3 after the user
// prefix, group 5 shows 4 after the preset prefix.
std::string StatusPoller::LastLoadedGroupText(int group, Edition edition) {
    const auto prefix = group <= 4 ? ProtocolText::LastGroupUser : ProtocolText::LastGroupPreset;
    return protocolText(prefix, edition) + std::to_string(group - 1) + std::string(9, ' ');
}

}  // namespace ampdesk
