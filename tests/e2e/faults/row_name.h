// Readable names for the rows of the table tests, in test names and in
// failure messages: each row type has a `name` that is a valid test name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace e2e::faults {

template <class Row>
concept NamedRow = requires(const Row& row) {
    std::string(row.name);
};

struct RowName {
    template <NamedRow Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return std::string(row.param.name);
    }
};

// GoogleTest prints a failing row through this, found by argument-dependent
// lookup, instead of dumping its bytes.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace e2e::faults
