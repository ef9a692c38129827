// Text: a byte string with an explicit length; equal only byte for byte.
#pragma once

#include <string>

namespace console {

using Text = std::string;

}  // namespace console
