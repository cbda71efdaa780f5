#pragma once

#include <string>

namespace ampdesk {

// What the dispatcher, the watchdog and the send scheduler tell the rest of
// the program, named after what happened. The core forwards each event to
// the controller that owns the operation; that controller clears its own
// routing flag.
class ReplyEvents {
public:
    virtual ~ReplyEvents() = default;

    // A parameter block answer arrived, whatever happens to it next.
    virtual void parameterBlockArrived() = 0;
    // A block (from the amplifier or a text) is about to be decoded into
    // DeviceState; nothing of it is shown yet.
    virtual void applyingBlock() = 0;
    // The block's values are shown. The send queue is emptied right after,
    // so nothing the follow-ups mark goes back to the amplifier.
    virtual void blockApplied() = 0;
    // The block was held for the initial-data copy: blockText is the whole
    // received text, still at the start of RxHexBuffer (the holder drops it).
    virtual void heldBlockReady(const std::string& blockText) = 0;
    // The block answers a single-group save; blockLine is its BlockText.
    virtual void blockForFile(const std::string& blockLine) = 0;
    // The block answering a preset load has been applied.
    virtual void presetLoadAnswered() = 0;
    // A stored group was collected for the eight-group save; blockLine is its
    // BlockText.
    virtual void storedGroupArrived(const std::string& blockLine) = 0;
    // The 20th stored group has been collected.
    virtual void storedGroupsCollected() = 0;
    // The preset names arrived and the lists were refilled.
    virtual void namesArrived() = 0;
    // A status answer came while the search runs (the search credits it to
    // the ID it probed).
    virtual void statusAnswered(int wireId) = 0;
    // The amplifier acknowledged the settings write that assigns a new ID.
    virtual void idChangeAcknowledged() = 0;
    // The amplifier acknowledged a preset save.
    virtual void presetSaveAcknowledged() = 0;
    // A message of the send queue went out (a broadcast's two copies once).
    virtual void messageWritten() = 0;
    // Nothing came back within the connect time-out.
    virtual void connectTimedOut() = 0;
    // The watchdog found the line silent.
    virtual void linkLost() = 0;
};

}  // namespace ampdesk
