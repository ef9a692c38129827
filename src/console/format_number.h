// The printed form of a number: a sign position, the digits, one blank.
#pragma once

#include <cstdint>
#include <optional>

#include "console/text.h"
#include "x87/number.h"

namespace console {

// What reaches the printed form: a Number of the game, or a whole number of up
// to 32 bits of the error report. Nothing wider is ever printed, which keeps
// every power of ten the layout needs within the table's.
class PrintedValue {
  public:
    PrintedValue(x87::Number value) : m_value(value) {}
    PrintedValue(std::uint32_t value) : m_value(value) {}
    x87::Extended value() const { return m_value; }

  private:
    x87::Extended m_value;
};

// The text of a print item's number, or nothing for an infinity or a NaN.
std::optional<Text> format_number(PrintedValue printed);

}  // namespace console
