#pragma once

#include <utility>
#include <vector>

#include "search_view.h"

class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace ampdesk {

// The search's progress and result panels, and the main groups a search
// hides (at start-up) or disables.
class WindowSearchView : public SearchView {
public:
    struct Controls {
        QGroupBox* progressBox = nullptr;      // RzGroupBox3
        QProgressBar* progressBar = nullptr;   // RzProgressBar2
        QGroupBox* resultBox = nullptr;        // RzGroupBox2
        QLabel* resultLabel = nullptr;         // RzLabel6
        QPlainTextEdit* resultText = nullptr;  // Memo1
        QWidget* strip = nullptr;              // GroupBox1
        QWidget* connectionBar = nullptr;      // GroupBox2
        QWidget* fileBox = nullptr;            // GroupBox3
        QWidget* eqFrame = nullptr;            // RzGroupBox8
        QWidget* editorsArea = nullptr;        // RzGroupBox12
        std::vector<QMenu*> menus;             // N1, N112, N6
        std::vector<QMenu*> shownMenus;        // N112, N6
        bool editionA = true;
    };

    explicit WindowSearchView(Controls controls) : m_c(std::move(controls)) {}

    void showSearchProgress(bool shown) override;
    void setSearchProgress(int percent) override;
    void enableMainGroups(bool enabled) override;
    void revealMainGroups() override;
    void showSearchResult(const SearchResult& result) override;
    void showResultPanel(bool shown) override;

private:
    Controls m_c;
};

}  // namespace ampdesk
