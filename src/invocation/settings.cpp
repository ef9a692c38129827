// The settings "87" and "CGASNOWCHK": the name, "=" or a blank, and only the
// first character of the value counts.
#include "invocation/settings.h"

#include <string_view>

namespace invocation {

namespace {

Setting setting_from_value(std::string_view value) {
    if (value.empty()) {
        return Setting::not_given;
    }
    switch (value.front()) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return Setting::on;
        case 'F':
        case 'f':
            return Setting::off;
        default:
            return Setting::not_given;
    }
}

// The value of the first entry named exactly `name`, if there is one.
const char* find_value(const char* const* environment, std::string_view name) {
    for (const char* const* entry = environment; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.size() > name.size() && text.starts_with(name) &&
            (text[name.size()] == '=' || text[name.size()] == ' ')) {
            return *entry + name.size() + 1;
        }
    }
    return nullptr;
}

Setting read_setting(const char* const* environment, std::string_view name) {
    const char* value = find_value(environment, name);
    return value ? setting_from_value(value) : Setting::not_given;
}

}  // namespace

Settings read_settings(const char* const* environment) {
    return {read_setting(environment, "87"), read_setting(environment, "CGASNOWCHK")};
}

}  // namespace invocation
