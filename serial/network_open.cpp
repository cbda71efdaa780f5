#include "network_open.h"

namespace ampdesk::network_open {

OpenFailure afterConnect(Wait wait, OpenFailure connectError) {
    switch (wait) {
        case Wait::Done:
            return OpenFailure::None;
        case Wait::TimedOut:
            return OpenFailure::TimedOut;
        case Wait::Failed:
            return connectError;
    }
    return OpenFailure::Unreachable;
}

OpenFailure afterComPortOffer(Wait wait, const ComPortNegotiation& telnet) {
    // Closed while we waited: a server that takes one client at a time and
    // has one.
    if (wait == Wait::Failed) return OpenFailure::InUse;
    // Silence is as good as a refusal: the line cannot be set.
    if (wait == Wait::TimedOut || telnet.comPortRefused()) return OpenFailure::NoComPortOption;
    return OpenFailure::None;
}

OpenFailure afterLineSettings(Wait wait, const ComPortNegotiation& telnet) {
    if (wait == Wait::Failed) return OpenFailure::InUse;
    // Unanswered is as good as refused: the line may not be as asked.
    if (wait == Wait::TimedOut || telnet.lineState() != ComPortNegotiation::LineState::Set)
        return OpenFailure::NoComPortOption;
    return OpenFailure::None;
}

OpenFailure afterSettle(Wait wait) {
    // A server busy with another client accepts and closes at once.
    return wait == Wait::Failed ? OpenFailure::InUse : OpenFailure::None;
}

}  // namespace ampdesk::network_open
