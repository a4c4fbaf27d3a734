// The five-character fields of route keys and tree cells: a lead character and a node number
// right-aligned in four positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace net_tree {

/// Appends `node_number` as a number field of four positions, as NumberField gives it, without
/// building a text of its own for the numbers that fit.
void AppendNodeNumber(std::string& text, std::int16_t node_number);

/// The value of one field of a sorted route key by the numeric field rule; a field as the keys
/// are written (blanks, an optional "-", digits) is read directly. Throws Failure kOverflow at
/// `site` when the value does not fit 16 bits.
std::int16_t ReadKeyField(std::string_view field, Site site);

}  // namespace net_tree
