// In-process checks of the fatal internal-error report, write failures,
// exhausted pools and the message filter.
#include "vonk.h"
#include "backend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace vonk;

class VonkRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_settings();
        reset_message_state();
        error_count = 0;
        suppress_count = 0;
        current_file = "prog.c";
        current_line = 12;
        msg_stream = std::tmpfile();
        backend = &null_backend;
    }
    // Puts back null_backend, since a test installs a static backend. Releases both pools, so the
    // next test's Kbyte counts start from empty.
    void TearDown() override
    {
        std::fclose(msg_stream);
        backend = &null_backend;
        pool_release_local();
        pool_release_global();
    }
    std::string messages()
    {
        std::string text;
        // Flushes first so nothing written is still sitting in the stdio buffer.
        std::fflush(msg_stream);
        std::rewind(msg_stream);
        for (int c; (c = std::fgetc(msg_stream)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
    // Runs the action, which must end the run; returns the status.
    template <class F> int status_of(F action)
    {
        try {
            action();
        } catch (const run_end &end) {
            return end.status;
        }
        return -1;
    }
};

int flush_calls = 0;

// fatal_flush calls fatal_error again. flush_calls staying at 1 and the single report show that
// the nested call neither flushes nor reports a second time. The fatal report is not counted in
// error_count.
TEST_F(VonkRuntime, FatalErrorReportsUnitRoutineAndText)
{
    flush_calls = 0;
    static backend_ops flushing = null_backend;
    flushing.fatal_flush = [] {
        ++flush_calls;
        fatal_error("out68k_a", "putop", "second failure");   // must not report again
    };
    backend = &flushing;
    int status = status_of([] { fatal_error("gen68k", "mk_legal", "illegal mode %d", 7); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(flush_calls, 1);
    EXPECT_EQ(messages(), "FATAL error encountered in file 'gen68k' routine 'mk_legal'\nMessage: \n"
                          "illegal mode 7\n"
                          "(this may occur due to a feature left out of the compiler, or just an\n"
                          "internal compiler error)\n");
    EXPECT_EQ(error_count, 0);
}

TEST_F(VonkRuntime, NumberedMessagesFollowTheLevels)
{
    // An error counts once, sets suppress_count to 3 and turns code generation off; the count is
    // cleared so later messages show.
    report_message(39);                           // counted error
    EXPECT_EQ(error_count, 1);
    EXPECT_EQ(suppress_count, 3);
    EXPECT_EQ(code_enabled, 0);
    suppress_count = 0;
    report_message(125, "v");                     // level 5: hidden at warn=3
    opt_warn = 8;
    current_line = 40;
    report_message(125, "v");
    // Levels up to opt_error are printed as errors and counted: here level 2 becomes "error [2]".
    opt_error = 2;
    report_message(80, "int", "char *");          // level 2 counted as an error
    EXPECT_EQ(error_count, 2);
    EXPECT_EQ(messages(), "\"prog.c\", line 12: error: l-value required\n"
                          "\"prog.c\", line 40: warning [5]: variable 'v' may be used before set\n"
                          "\"prog.c\", line 40: error [2]: conversion between incompatible types 'int' and 'char *'\n");
}

// While suppress_count is nonzero, messages are dropped and not counted.
TEST_F(VonkRuntime, SuppressionDropsWithoutCounting)
{
    suppress_count = 2;
    report_message(39);
    report_message(130, "long");
    EXPECT_EQ(error_count, 0);
    EXPECT_EQ(messages(), "");
}

// The error that reaches the limit is still printed, then the termination line follows and the
// status is 1.
TEST_F(VonkRuntime, MaximumErrorCountStops)
{
    opt_maxerr = 2;
    report_message(39);
    suppress_count = 0;
    EXPECT_EQ(status_of([] { report_message(41); }), 1);
    EXPECT_EQ(messages(), "\"prog.c\", line 12: error: l-value required\n"
                          "\"prog.c\", line 12: error: type mismatch error\n"
                          "Program terminated due to maximum error count\n");
}

TEST_F(VonkRuntime, OutputWriteFailureEndsTheRun)
{
    FILE *full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // Unbuffered, so the refused write fails inside print_out rather than at a later flush.
    std::setvbuf(full, nullptr, _IONBF, 0);
    out_stream = full;
    EXPECT_EQ(status_of([] { print_out("\tmove.l\td0,d1\n"); }), 1);
    EXPECT_EQ(messages(), "write failure\n");
    std::fclose(full);
    out_stream = nullptr;
}

TEST_F(VonkRuntime, ExhaustedPoolsReportBothSizes)
{
    // These allocations leave the sizes reported below: global 8 Kbytes, local 4 Kbytes. Each
    // message names the exhausted pool first and the other pool in brackets.
    pool_alloc_global(100);
    pool_alloc_global(5000);
    pool_alloc_local(8);
    EXPECT_EQ(status_of([] { pool_alloc_global(~std::size_t(0) / 2); }), 1);
    EXPECT_EQ(status_of([] { pool_alloc_local(~std::size_t(0) / 2); }), 1);
    EXPECT_EQ(messages(), "not enough global memory (8 Kbytes used) [local 4 Kbytes]\n"
                          "not enough local memory (4 Kbytes used) [global 8 Kbytes]\n");
}

} // namespace
