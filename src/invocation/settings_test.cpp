/*
 * Builds small environment blocks and checks how the two settings are read from them. One table
 * serves both names, and a second test mixes entries to show that neither setting affects the
 * other.
 */
#include "invocation/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace invocation {
namespace {

// The pointers borrow the text of entries, which is held by value and so outlives the read.
Settings settings_of(std::vector<std::string> entries) {
    std::vector<const char*> environment;
    for (const std::string& entry : entries) {
        environment.push_back(entry.c_str());
    }
    // The reader finds the end of the block by this null alone; without it the scan would run past
    // the array.
    environment.push_back(nullptr);
    return read_settings(environment.data());
}

TEST(Settings, OnlyTheFirstCharacterOfTheValueCounts) {
    struct Case {
        std::string entry;
        Setting expected;
    };
    const Case cases[] = {
        {"87=yes", Setting::on},         {"87=true", Setting::on},
        {"87=Y", Setting::on},           {"87=t", Setting::on},
        {"87=false", Setting::off},      {"87=F", Setting::off},
        {"87=no", Setting::not_given},   {"87=0", Setting::not_given},
        {"87=", Setting::not_given},     {"87 yes", Setting::on},
        {"87 f", Setting::off},          {"87x=yes", Setting::not_given},
        {"x87=yes", Setting::not_given}, {"87", Setting::not_given},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings_of({c.entry}).coprocessor, c.expected) << c.entry;
        // Dropping the two characters of "87" keeps the rest of the entry, so "87 yes" becomes
        // "CGASNOWCHK yes" and must give the same setting.
        std::string snow = "CGASNOWCHK" + c.entry.substr(2);
        EXPECT_EQ(settings_of({snow}).snow_check, c.expected) << snow;
    }
}

TEST(Settings, EachNameIsReadOnItsOwn) {
    const Settings settings = settings_of({"PATH=/bin", "CGASNOWCHK=Yes", "87=False"});
    EXPECT_EQ(settings.coprocessor, Setting::off);
    EXPECT_EQ(settings.snow_check, Setting::on);
    EXPECT_EQ(settings_of({}).coprocessor, Setting::not_given);
    // A null block counts as an empty one.
    EXPECT_EQ(read_settings(nullptr).snow_check, Setting::not_given);
}

}  // namespace
}  // namespace invocation
