#pragma once

#include <QPoint>
#include <array>

#include "edition.h"
#include "panel_view.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace ampdesk {

class ColorButton;
class EqGraph;

// The editing panels of the window and the buttons that open them.
class WindowPanelView : public PanelView {
public:
    struct Controls {
        Edition edition = Edition::A;
        QGroupBox* eqFrame = nullptr;           // RzGroupBox8
        QGroupBox* crossoverBox = nullptr;      // RzGroupBox35
        QGroupBox* gainPanel = nullptr;         // RzGroupBox5
        QGroupBox* delayPanel = nullptr;        // RzGroupBox6
        QGroupBox* limiterPanel = nullptr;      // RzGroupBox7
        QGroupBox* searchResults = nullptr;     // RzGroupBox2
        QGroupBox* temperaturePanel = nullptr;  // RzGroupBox13, edition B
        QPoint temperaturePlace;
        QWidget* strip = nullptr;  // GroupBox1: the buttons' parent
        // By section (outputs 1..3, master); null where a section has none.
        std::array<ColorButton*, 4> eqButtons{};
        std::array<ColorButton*, 4> gainButtons{};
        std::array<ColorButton*, 4> delayButtons{};
        std::array<ColorButton*, 4> limiterButtons{};
        ColorButton* temperatureButton = nullptr;  // RzButton11
        QLabel* eqTitle = nullptr;                 // RzLabel19
        QLabel* crossoverTitle = nullptr;          // RzLabel18
        QLabel* gainTitle = nullptr;               // RzLabel2
        QLabel* delayTitle = nullptr;              // RzLabel4
        QLabel* limiterTitle = nullptr;            // RzLabel5
    };

    WindowPanelView(Controls controls, EqGraph& graph) : m_c(std::move(controls)), m_graph(graph) {}

    void showPanel(PanelKind kind, bool shown) override;
    void markPanelButton(PanelKind kind, int section, bool open) override;
    void showCrossoverBox() override;
    void setPanelTitles(PanelKind kind, int section) override;
    void placePanelAtButton(PanelKind kind, int section) override;
    void placeTemperaturePanel() override;
    void redrawGraph() override;
    void setGraphSection(int section) override;

private:
    QWidget* panel(PanelKind kind) const;
    ColorButton* button(PanelKind kind, int section) const;

    Controls m_c;
    EqGraph& m_graph;
};

}  // namespace ampdesk
