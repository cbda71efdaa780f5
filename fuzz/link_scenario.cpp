/*
 * Turns the front of an input into a scenario and plays it on a desk. read takes 14 bytes in a
 * fixed order: flags, setup, then six pairs of length and time. start acts on the flag bits from
 * lowest to highest, so polling resumes after the operations are under way.
 */
#include "link_scenario.h"

namespace ampdesk::fuzz {

LinkScenario LinkScenario::read(FuzzInput& in) {
    LinkScenario s;
    s.flags = in.byte();
    s.setup = in.byte();
    for (auto& split : s.splits) {
        split.length = in.byte();
        split.ms = in.byte();
    }
    return s;
}

void LinkScenario::start(FuzzDesk& desk) const {
    auto& core = *desk.core;
    auto& routing = core.engine().flags();
    if (flags & 0x01) core.initialData().Button10Click("2");
    if (flags & 0x02) core.singleGroup().Button6Click();
    if (flags & 0x04) core.presets().RzButton9Click();
    if (flags & 0x08) {
        core.eightGroups().Button4Click();
        // Setup 19 counts nineteen groups, so group 20 completes the set; 20 wraps to none.
        for (int i = 0; i < (setup & 0x1F) % 20; ++i) routing.countCollected();
    }
    if (flags & 0x10) core.idAssignment().Button1Click("5");
    if (flags & 0x20) core.presets().RzButton10Click();
    // The search's flag alone is set: its loop is long.
    routing.setSearchRunning(flags & 0x40);
    if (flags & 0x80) core.engine().resumeOnSameLink(desk.link.generation());
    if (setup & 0x40) {
        desk.dialogs.answerSave("/fuzz/saved");
        desk.dialogs.answerSave("/fuzz/saved-again");
    }
}

}  // namespace ampdesk::fuzz
