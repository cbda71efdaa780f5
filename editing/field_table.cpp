/*
 * Holds the fixed list of number fields and finds them by control name or by column and row. The
 * list is a constant with static lifetime, so the span and the pointers handed out may be kept.
 * Both searches return the first match, so a name or a column and row pair must not be repeated.
 * NumberFields takes its key filter, its Enter rule and its suffix handling from these entries.
 */
#include "field_table.h"

#include <array>

namespace ampdesk {

namespace {

using C = FieldColumn;
using K = FieldKeys;
using R = FieldRule;
using O = FieldOrder;

// Of the three band columns the gain alone can be negative, so it gets the minus key; the default
// branch serves BandGain.
constexpr NumberFieldSpec band(std::string_view name, C column, int row) {
    switch (column) {
        case C::BandFrequency:
        case C::BandQ:
            return {name, column, row, K::Unsigned, R::Commit, O::TextFirst, false};
        default:
            return {name, column, row, K::Signed, R::Commit, O::RedrawFirst, false};
    }
}

// clang-format off
constexpr std::array kFields{
    band("RzEdit94", C::BandFrequency, 0),  band("RzEdit99", C::BandQ, 0),  band("RzEdit106", C::BandGain, 0),
    band("RzEdit95", C::BandFrequency, 1),  band("RzEdit102", C::BandQ, 1), band("RzEdit107", C::BandGain, 1),
    band("RzEdit96", C::BandFrequency, 2),  band("RzEdit103", C::BandQ, 2), band("RzEdit108", C::BandGain, 2),
    band("RzEdit97", C::BandFrequency, 3),  band("RzEdit104", C::BandQ, 3), band("RzEdit109", C::BandGain, 3),
    band("RzEdit98", C::BandFrequency, 4),  band("RzEdit105", C::BandQ, 4), band("RzEdit110", C::BandGain, 4),
    band("RzEdit111", C::BandFrequency, 5), band("RzEdit112", C::BandQ, 5), band("RzEdit113", C::BandGain, 5),
    NumberFieldSpec{"RzEdit205", C::HighPassFrequency, -1, K::Unsigned, R::Commit, O::TextFirst, false},
    NumberFieldSpec{"RzEdit206", C::LowPassFrequency, -1, K::Unsigned, R::Commit, O::TextFirst, false},
    NumberFieldSpec{"RzEdit17", C::OutputGain, -1, K::Signed, R::Commit, O::RedrawFirst, true},
    NumberFieldSpec{"RzEdit18", C::Delay, -1, K::Unsigned, R::Restore, O::TextFirst, false},
};
// clang-format on

}  // namespace

std::span<const NumberFieldSpec> numberFields() {
    return kFields;
}

std::string handlerName(const NumberFieldSpec& field, FieldEvent event) {
    // Indexed by the enum's value, so the names must keep the order of FieldEvent.
    static const char* const kEvents[] = {"Enter", "Exit", "KeyPress"};
    return std::string(field.name) + kEvents[static_cast<int>(event)];
}

const NumberFieldSpec* findNumberField(std::string_view name) {
    for (const auto& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

// The row must match exactly: a band column asked for with the default row -1 gives null.
const NumberFieldSpec* findNumberField(FieldColumn column, int row) {
    for (const auto& f : kFields)
        if (f.column == column && f.row == row) return &f;
    return nullptr;
}

}  // namespace ampdesk
