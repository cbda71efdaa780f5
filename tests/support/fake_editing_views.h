#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "call_log.h"
#include "editors_view.h"
#include "number_fields.h"
#include "panel_view.h"

namespace ampdesk::test {

// The number fields' texts by name, as a user reads them.
class FakeFieldTextView : public FieldTextView {
public:
    // The gain field of the open output's strip.
    static constexpr const char* kGainField = "RzEdit17";

    std::map<std::string, std::string, std::less<>> texts;

    std::string text(std::string_view name) const {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : it->second;
    }
    std::string gainText() const { return text(kGainField); }

    std::string fieldText(const NumberFieldSpec& f) const override { return text(f.name); }
    void setFieldText(const NumberFieldSpec& f, const std::string& t) override {
        texts[std::string(f.name)] = t;
    }
};

// The editors' values: texts go into the fields they fill, the fader's knob
// is kept, and recomputes and rows shown are logged.
class FakeEditorsView : public EditorsView {
public:
    FakeEditorsView(CallLog& log, FakeFieldTextView& fields) : m_log(log), m_fields(fields) {}

    int knobTop = -1;
    bool knobPressed = false;

    // Calls the editors' tests do not follow, for tests of their order
    // among other views' calls.
    CallLog* detail = nullptr;

    void recomputeBand(int flatBand, const EqBand&) override {
        m_log.add("band " + std::to_string(flatBand));
    }
    void recomputeCrossover(int channel, FilterSide side, const CrossoverFilter&) override {
        m_log.add("crossover " + std::to_string(channel) +
                  (side == FilterSide::HighPass ? " HP" : " LP"));
    }
    void showBandRow(int row, const std::string& freq, const std::string& q,
                     const std::string& gain, int type) override {
        auto& texts = m_fields.texts;
        texts[std::string(findNumberField(FieldColumn::BandFrequency, row)->name)] = freq;
        texts[std::string(findNumberField(FieldColumn::BandQ, row)->name)] = q;
        texts[std::string(findNumberField(FieldColumn::BandGain, row)->name)] = gain;
        m_log.add("row " + std::to_string(row) + " type " + std::to_string(type));
    }
    void showCrossover(const std::string& hp, int hpa, const std::string& lp, int lpa) override {
        m_fields.texts["RzEdit205"] = hp;
        m_fields.texts["RzEdit206"] = lp;
        m_log.add("alignments " + std::to_string(hpa) + " " + std::to_string(lpa));
    }
    void showFader(int, int top) override {
        knobTop = top;
        knobPressed = false;
    }
    void showFaderPressed(int, int top) override {
        knobTop = top;
        knobPressed = true;
    }
    void setGainText(const std::string& text) override {
        m_fields.texts[FakeFieldTextView::kGainField] = text;
    }
    void showDelay(int position, const std::string& ms, const std::string& metres,
                   const std::string& feet) override {
        m_fields.texts["RzEdit18"] = ms;
        m_log.add("delay " + std::to_string(position) + " " + ms + " " + metres + " " + feet);
    }
    void clearBandBypass() override {
        if (detail) detail->add("clearBypass");
    }
    void showLimiter(int t, int a, int r) override {
        m_log.add("limiter " + std::to_string(t) + " " + std::to_string(a) + " " +
                  std::to_string(r));
    }

private:
    CallLog& m_log;
    FakeFieldTextView& m_fields;
};

// The panels: shown and hidden ones are logged ("show 3", "hide 3" by
// PanelKind), the rest is kept as the window would show it.
class FakePanelView : public PanelView {
public:
    explicit FakePanelView(CallLog& log) : m_log(log) {}

    using Place = std::pair<PanelKind, int>;
    std::set<Place> markedButtons;
    Place titles{PanelKind::None, -1};
    Place placedAt{PanelKind::None, -1};
    bool crossoverBox = false;
    bool temperaturePlaced = false;
    int graphRedraws = 0;
    int graphSection = -1;
    // Where the calls kept as state are also logged, for tests of their
    // order among other views' calls.
    CallLog* detail = nullptr;

    void showPanel(PanelKind kind, bool shown) override {
        m_log.add(std::string(shown ? "show " : "hide ") + std::to_string(static_cast<int>(kind)));
    }
    void markPanelButton(PanelKind kind, int section, bool open) override {
        note("panelButton " + std::to_string(static_cast<int>(kind)) + " " +
             std::to_string(section) + (open ? " on" : " off"));
        if (open)
            markedButtons.insert({kind, section});
        else
            markedButtons.erase({kind, section});
    }
    void showCrossoverBox() override { crossoverBox = true; }
    void setPanelTitles(PanelKind kind, int section) override {
        note("titles " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(section));
        titles = {kind, section};
    }
    void placePanelAtButton(PanelKind kind, int section) override { placedAt = {kind, section}; }
    void placeTemperaturePanel() override { temperaturePlaced = true; }
    void redrawGraph() override {
        note("redraw");
        ++graphRedraws;
    }
    void setGraphSection(int section) override {
        note("graphSection " + std::to_string(section));
        graphSection = section;
    }

private:
    void note(const std::string& what) {
        if (detail) detail->add(what);
    }
    CallLog& m_log;
};

}  // namespace ampdesk::test
