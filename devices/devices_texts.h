#pragma once

#include <string>

#include "edition.h"
#include "serial_backend.h"

namespace ampdesk {

// What the device-management controllers show (messages, captions, status
// texts), in both editions. Texts that the protocol shows itself are in
// protocol_texts.h and are reached through the helpers below, never copied.
enum class DevicesText {
    // Connection
    NoPort,               // the port cannot be opened, or vanished
    BlockTimeout,         // chcon112: the parameter block did not arrive
    NamesTimeout,         // chcon188: the name reply did not arrive
    Button3Disconnected,  // the caption that makes the next use connect
    Button3Connected,
    Button3InitialDataClose,  // set by the initial-data box's close button
    StatusDisconnected,       // status bar panel 0
    StatusConnected,          // followed by the port name
    BroadcastQuestion,        // Yes/No question of a broadcast connect
    BroadcastQuestionTitle,
    VersionLine1,  // "帮助" > "版本", first line
    VersionLine2,  // second line
    // ID search
    SearchWhileConnected,
    SearchNothingFull,  // result label when nothing answered
    SearchNothingQuick,
    SearchFoundFull,  // result label above the hits
    SearchFoundQuick,
    SearchEntryIdFull,  // between "COMp--" and the shown ID of a hit
    SearchEntryIdQuick,
    // ID assignment and broadcast mode
    IdNotConnected,
    IdOutOfRange,  // also the initial-data source ID
    BroadcastNeedsDisconnect,
    BroadcastOn,
    BroadcastOff,
    // Initial data
    InitialDataNoReply,
    // Why a network port did not open, shown under NoPort
    NetworkBadAddress,
    NetworkHostNotFound,
    NetworkRefused,
    NetworkUnreachable,
    NetworkTimedOut,
    NetworkInUse,
    NetworkNoComPort,
};

// The reason a port did not open, for the network ports; nullptr when there
// is nothing to add to NoPort (a serial port).
const std::string* openFailureText(OpenFailure failure, Edition edition);

const std::string& devicesText(DevicesText id, Edition edition);

// The three handshake timers, each with its own time-out message.
enum class HandshakeTimer { chcon, chcon112, chcon188 };
// chcon's message is the protocol's connect time-out text.
const std::string& handshakeTimeoutText(HandshakeTimer timer, Edition edition);

// Status bar panel 0 after a connect.
std::string connectedStatusText(const std::string& portName, Edition edition);

// The next use of Button3 connects only when its caption reads exactly the
// disconnected caption; any other caption disconnects.
bool button3NextUseConnects(const std::string& caption, Edition edition);

}  // namespace ampdesk
