/*
 * Checks the exact text that reportFrame builds from blocks of title lines and body lines under a
 * set of rules, with each case passed as a parameter to a single test. The fixture sets
 * Module1::cps to CR LF before each case and resets Module1 afterwards, and the expected strings
 * depend on that line end. A final test pins the two rule constants to their underscore lengths.
 */
#include "core/report_frame.h"

#include <gtest/gtest.h>

#include "core/module1.h"

namespace {

// name labels the case in output; expected is the complete report text, line ends included.
struct FrameCase {
    const char* name;
    std::vector<ReportBlock> blocks;
    ReportRules rules;
    std::string expected;
};

// Lets gtest print a failing case by its name instead of its field bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportFrame : public ::testing::TestWithParam<FrameCase> {
  protected:
    // The expected strings hold only while cps is CR LF; TearDown's reset keeps that change from
    // reaching other tests.
    void SetUp() override { Module1::cps = "\r\n"; }
    void TearDown() override { Module1::reset(); }
};

// The same lengths as headingRule and closingRule, as the last test checks.
const std::string r25(25, '_');
const std::string r36(36, '_');

}  // namespace

TEST_P(ReportFrame, BuildsTheExactTextWithCrLfLineEnds) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(reportFrame(c.blocks, c.rules), c.expected);
}

// Per block the expected text is the first rule, a blank line, the titles, the second rule, a
// blank line and the body lines; after the last block come the third rule and a blank line, and a
// nullopt third rule drops them.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportFrame,
    ::testing::Values(
        FrameCase{"OneBlockTwoTitles",
                  {{{"Simulation Modeling", "Pearson - R"}, {"N = 12", "", "p = .05"}}},
                  {},
                  r25 + "\r\n\r\nSimulation Modeling\r\nPearson - R\r\n" + r25 +
                      "\r\n\r\nN = 12\r\n\r\np = .05\r\n" + r36 + "\r\n\r\n"},
        // Per phase: the heading frame repeats, the next block follows the last body line
        // directly, and one closing rule ends the report.
        FrameCase{
            "HeadingFramePerPhase",
            {{{"Descriptives"}, {"ALL DATA", "N = 4"}}, {{"Descriptives"}, {"PHASE: 1", "N = 2"}}},
            {},
            r25 + "\r\n\r\nDescriptives\r\n" + r25 + "\r\n\r\nALL DATA\r\nN = 4\r\n" + r25 +
                "\r\n\r\nDescriptives\r\n" + r25 + "\r\n\r\nPHASE: 1\r\nN = 2\r\n" + r36 +
                "\r\n\r\n"},
        FrameCase{"CrossCorrelationRules",
                  {{{"Cross Correlations"}, {"Var1 leading Var2", ""}}},
                  {std::string_view("_______________________________________"),
                   std::string_view("_____________________________________"), std::nullopt},
                  std::string(39, '_') + "\r\n\r\nCross Correlations\r\n" + std::string(37, '_') +
                      "\r\n\r\nVar1 leading Var2\r\n\r\n"},
        FrameCase{"ListingWithoutClosingRule",
                  {{{"Residuals of Fitted OLS Model"}, {"ALL DATA", "", "RESIDUALS:", "1.5", ""}}},
                  {headingRule, headingRule, std::nullopt},
                  r25 + "\r\n\r\nResiduals of Fitted OLS Model\r\n" + r25 +
                      "\r\n\r\nALL DATA\r\n\r\nRESIDUALS:\r\n1.5\r\n\r\n"},
        FrameCase{"EmptyBody",
                  {{{"Autocorrelations"}, {}}},
                  {},
                  r25 + "\r\n\r\nAutocorrelations\r\n" + r25 + "\r\n\r\n" + r36 + "\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty rules in the cases above stand for these two texts, so a change of length breaks every
// expected string.
TEST(ReportRulesText, AreTwentyFiveAndThirtySixUnderscores) {
    EXPECT_EQ(headingRule, r25);
    EXPECT_EQ(closingRule, r36);
}
