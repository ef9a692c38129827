// Readable names for the rows of the table tests, in test names and in
// failure messages: each row type has a `name` that is a valid test name,
// and a prompt is named by its own name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/harness/game_texts.h"

namespace e2e {

template <class Row>
concept NamedRow = requires(const Row& row) {
    std::string(row.name);
};

struct RowName {
    template <NamedRow Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return std::string(row.param.name);
    }
    std::string operator()(const ::testing::TestParamInfo<Prompt>& row) const {
        return std::string(name_of(row.param));
    }
};

// GoogleTest prints a failing row through these, found by argument-dependent
// lookup, instead of dumping its bytes.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

inline void PrintTo(Prompt prompt, std::ostream* out) {
    *out << name_of(prompt);
}

}  // namespace e2e
