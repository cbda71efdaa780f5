#pragma once

#include "search_result.h"

namespace ampdesk {

// The search's progress panel, its result panel and the window groups a
// search hides or disables.
class SearchView {
public:
    virtual ~SearchView() = default;

    // The progress panel with its bar.
    virtual void showSearchProgress(bool shown) = 0;
    virtual void setSearchProgress(int percent) = 0;
    // The main groups and the "设备", "文件" and "帮助" menus, while a full
    // search runs.
    virtual void enableMainGroups(bool enabled) = 0;
    // The end of the start-up search: the groups and menus hidden since the
    // window was created come up.
    virtual void revealMainGroups() = 0;
    // The result label and the lines of the result field.
    virtual void showSearchResult(const SearchResult& result) = 0;
    // The result panel; edition A puts it in place of the editors area.
    virtual void showResultPanel(bool shown) = 0;
};

}  // namespace ampdesk
