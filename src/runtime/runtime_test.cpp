#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include "console/scripted_key_source.h"
#include "console/testing_screen.h"

namespace runtime {
namespace {

using console::FaultKind;
using console::OperationKind;

class RuntimeTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return console::trimmed_row(screen, number); }

    std::atomic<bool> break_requested{false};
    console::ScriptedKeySource source;
    console::CountingScreenSink sink;
    Runtime runtime{screen, keys, break_requested};
    console::Screen screen{80, runtime};
    console::KeyQueue keys{source, sink, runtime};
};

TEST_F(RuntimeTest, ReportStartsOnANewRowAndEndsTheRun) {
    screen.write_text("mid-line");
    runtime.record_numeric_fault(FaultKind::overflow, OperationKind::other);
    EXPECT_THROW(runtime.check_statement_end(198), RunEnded);
    EXPECT_EQ(row(1), "mid-line");
    EXPECT_EQ(screen.row_text(2).substr(0, 26), "Error 6  at pgm-ctr: 198  ");
    EXPECT_EQ(screen.cursor(), (console::Position{2, 26})) << "no line end after the report";
    EXPECT_EQ(runtime.pending_error(), 0);
}

TEST_F(RuntimeTest, ReportAtColumnOneStillEndsTheLineFirst) {
    EXPECT_THROW(runtime.raise_error(14, 4000000000u), RunEnded);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "Error 14  at pgm-ctr: 4000000000");
}

TEST_F(RuntimeTest, CheckWithoutAPendingErrorChangesNothing) {
    runtime.check_statement_end(28);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(screen.cursor(), (console::Position{1, 1}));
}

TEST_F(RuntimeTest, FaultsMapToErrorNumbersAndTheFirstOneStays) {
    struct Case {
        FaultKind fault;
        OperationKind operation;
        console::ErrorNumber number;
    };
    const Case cases[] = {
        {FaultKind::invalid_operation, OperationKind::integer_conversion, 6},
        {FaultKind::invalid_operation, OperationKind::division, 11},
        {FaultKind::invalid_operation, OperationKind::other, 5},
        {FaultKind::division_by_zero, OperationKind::other, 11},
        {FaultKind::division_by_zero, OperationKind::division, 11},
        {FaultKind::overflow, OperationKind::other, 6},
        {FaultKind::overflow, OperationKind::integer_conversion, 6},
    };
    for (const Case& c : cases) {
        runtime.begin_run();
        runtime.record_numeric_fault(c.fault, c.operation);
        runtime.record_numeric_fault(FaultKind::invalid_operation, OperationKind::other);
        EXPECT_EQ(runtime.pending_error(), c.number);
    }
    runtime.begin_run();
    EXPECT_EQ(runtime.pending_error(), 0);
}

TEST_F(RuntimeTest, BreakDiscardsWaitingKeysAndEndsSilently) {
    source.type("abc");
    ASSERT_TRUE(keys.has_key());
    runtime.check_break();
    break_requested = true;
    EXPECT_THROW(runtime.check_break(), RunEnded);
    EXPECT_FALSE(break_requested.load());
    EXPECT_FALSE(keys.has_key());
    EXPECT_TRUE(source.keys.empty());
    EXPECT_EQ(row(1), "");
}

TEST_F(RuntimeTest, BeginRunClearsABreakRequest) {
    break_requested = true;
    runtime.begin_run();
    runtime.check_break();
    EXPECT_FALSE(break_requested.load());
}

}  // namespace
}  // namespace runtime
