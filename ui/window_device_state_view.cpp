/*
 * Writes the values the protocol delivers into the window's controls, and passes filter curves to
 * the graph and the bridge mode to WindowBridgeView. The slider and the combo lists are changed
 * under a QSignalBlocker, which keeps their handlers from treating a received value as a user's
 * edit. The blocker ends with its scope, so later changes by the user are signalled again. The
 * graph's CurrentBand is shared state that recomputing a band changes.
 */
#include "window_device_state_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "color_button.h"
#include "control_factory.h"
#include "editing_texts.h"
#include "eq_graph.h"
#include "window_bridge_view.h"

namespace ampdesk {

using controls::qstr;

namespace {
const QColor kMutedColor(255, 0, 0);
const QColor kNormalColor(ColorButton::kNormalColor);
}  // namespace

void WindowDeviceStateView::setMasterVolume(int position, const std::string& caption) {
    {
        // Moved by the program, not the user: no volume change to handle.
        const QSignalBlocker quiet(m_c.volume);
        m_c.volume->setValue(position);
    }
    m_c.volumeCaption->setText(qstr(caption));
}

void WindowDeviceStateView::setOutputInverted(int output, bool inverted) {
    // Outputs count from 0, so 0 to 2 are the three array places; another number is ignored.
    if (output < 0 || output > 2) return;
    const std::string_view caption = outputPolarityCaption(inverted ? 1 : 0);
    // The caption is a string_view, which need not end in a null, so its length is passed along.
    m_c.polarity[static_cast<std::size_t>(output)]->setText(
        QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
}

void WindowDeviceStateView::setOutputMuted(int output, bool muted) {
    if (output < 0 || output > 2) return;
    m_c.mute[static_cast<std::size_t>(output)]->setColor(muted ? kMutedColor : kNormalColor);
}

void WindowDeviceStateView::setBassCompensation(bool on) {
    m_c.bassCompensation->setColor(on ? kMutedColor : kNormalColor);
}

void WindowDeviceStateView::showBridgeMode(bool bridged) {
    m_bridge.showBridgeMode(bridged);
}

void WindowDeviceStateView::setMasterPolarityCaption(const std::string& caption) {
    m_c.masterPolarity->setText(qstr(caption));
}

void WindowDeviceStateView::recomputeCrossoverCurve(int channel, FilterSide side,
                                                    const CrossoverFilter& filter) {
    m_graph.recomputeCrossover(channel, side, filter);
}

void WindowDeviceStateView::recomputeBandCurve(int flatBand, const EqBand& band) {
    // The open section stays open: only the band's curve is renewed, and the
    // plot shows the open section as before.
    const int dragged = m_graph.CurrentBand;
    // RecomputeBand is not given the band number, so it is set here first. If band 9 arrives
    // during a drag of band 4, CurrentBand is 9 for the recompute and 4 again afterwards; with no
    // drag it stays 9.
    m_graph.CurrentBand = flatBand;
    m_graph.RecomputeBand(band.BandType, band);
    // A handle held while the block arrives goes on moving its own band, not
    // the last band the block renewed.
    if (m_graph.DragActive) m_graph.CurrentBand = dragged;
}

void WindowDeviceStateView::setTemperatureText(const std::string& text) {
    m_c.temperature->setText(qstr(text));
}

void WindowDeviceStateView::setAttenuationText(const std::string& text) {
    m_c.attenuation->setText(qstr(text));
}

void WindowDeviceStateView::selectTempSetting(int index) {
    const QSignalBlocker quiet(m_c.tempSetting);
    m_c.tempSetting->setCurrentIndex(index);
}

void WindowDeviceStateView::setLastLoadedGroupText(const std::string& text) {
    m_c.lastGroup->setText(qstr(text));
}

void WindowDeviceStateView::selectDeviceIdEntry(int index) {
    const QSignalBlocker quiet(m_c.deviceIds);
    m_c.deviceIds->setCurrentIndex(index);
}

void WindowDeviceStateView::disableConnectionLists() {
    m_c.deviceIds->setEnabled(false);
    m_c.ports->setEnabled(false);
}

void WindowDeviceStateView::refillPresetLists(const std::vector<std::string>& loadEntries,
                                              const std::string& saveName) {
    {
        const QSignalBlocker quiet(m_c.loadList);
        m_c.loadList->clear();
        for (const std::string& entry : loadEntries) m_c.loadList->addItem(qstr(entry));
        // With no entries there is no item 0, and the list stays without a selection.
        m_c.loadList->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(m_c.saveList);
        // The save list keeps its entries and goes back to the first; as its signal is blocked, no
        // handler fills the name field, which is set separately below.
        m_c.saveList->setCurrentIndex(0);
    }
    // The save list's change shows the name of its group.
    m_c.presetName->setText(qstr(saveName));
}

}  // namespace ampdesk
