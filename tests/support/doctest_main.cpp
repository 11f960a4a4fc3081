// The main of every test program.
//
// A crash ends the program with a line that names the test case it happened in; the test runner
// counts the program as failed. Under the test runner (KELM_TEST_RUNNER set) the program's own
// start and each test case's start are marked in the output too, so that a program that hangs can
// be told where, and one that Wine never got as far as this main can be told from one that crashed.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace kelm::test {
namespace {

std::string gCurrentTestCase;

// The lines that mark the program's and a test case's start; the runner takes these lines out of
// what it shows.
constexpr char kProgramStartMarker[] = "kelm-test-program-start";
constexpr char kStartMarker[] = "kelm-test-case-start: ";

bool UnderTestRunner() { return std::getenv("KELM_TEST_RUNNER") != nullptr; }

// Keeps the name of the test case that runs.
struct CurrentTestCaseListener : doctest::IReporter {
    explicit CurrentTestCaseListener(const doctest::ContextOptions& /*options*/)
        : markStarts_(UnderTestRunner()) {}

    void test_case_start(const doctest::TestCaseData& testCase) override {
        gCurrentTestCase = testCase.m_name;
        if (markStarts_) {
            std::cout << kStartMarker << gCurrentTestCase << std::endl;
        }
    }
    void test_case_end(const doctest::CurrentTestCaseStats& /*stats*/) override { gCurrentTestCase.clear(); }

    void report_query(const doctest::QueryData& /*data*/) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats& /*stats*/) override {}
    void test_case_reenter(const doctest::TestCaseData& /*testCase*/) override {}
    void test_case_exception(const doctest::TestCaseException& /*exception*/) override {}
    void subcase_start(const doctest::SubcaseSignature& /*subcase*/) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData& /*data*/) override {}
    void log_message(const doctest::MessageData& /*data*/) override {}
    void test_case_skipped(const doctest::TestCaseData& /*testCase*/) override {}

private:
    bool markStarts_;
};

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    std::fprintf(stderr, "CRASH in test case \"%s\": exception 0x%08lx at %p\n", gCurrentTestCase.c_str(),
                 record.ExceptionCode, record.ExceptionAddress);
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace
}  // namespace kelm::test

DOCTEST_REGISTER_LISTENER("current_test_case", 0, kelm::test::CurrentTestCaseListener);

int main(int argc, char** argv) {
    // A fault must end the process with a report; no dialog may wait for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(kelm::test::ReportCrash);
    if (kelm::test::UnderTestRunner())
        std::cout << kelm::test::kProgramStartMarker << std::endl;
    doctest::Context context(argc, argv);
    return context.run();
}
