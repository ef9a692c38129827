// The console's model as a terminal should show it: in the top-left corner,
// blanks around it, the cursor at the model's and shown as the model says.
#pragma once

#include "console/screen.h"
#include "e2e/harness/expected_screen.h"

namespace e2e {

// The model's rows that a window of `window_rows` has room for (row 25 only
// in a window of 25 rows or more), bytes outside printable ASCII as '?'.
ExpectedScreen model_screen(const console::Screen& model, int window_rows);

}  // namespace e2e
