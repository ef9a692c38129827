// The two environment settings read at start: "87" and "CGASNOWCHK".
#pragma once

namespace invocation {

enum class Setting { not_given, on, off };

struct Settings {
    Setting coprocessor = Setting::not_given;  // "87"
    Setting snow_check = Setting::not_given;   // "CGASNOWCHK"
};

// Reads a NULL-terminated environment block such as environ.
Settings read_settings(const char* const* environment);

}  // namespace invocation
