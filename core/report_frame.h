#pragma once
// The frame every analysis report is built in: heading frames with title lines, the body lines,
// and a closing rule, each line ended with Module1::cps. Reports are built whole here, without
// windows, and handed to appendReport.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view headingRule = "_________________________";             // 25
inline constexpr std::string_view closingRule = "____________________________________";  // 36

// One heading frame and the lines that follow it. A per-phase report has one block per phase.
struct ReportBlock {
    std::vector<std::string> titles;  // the title lines between the two heading rules
    std::vector<std::string> body;    // the lines after the heading frame; "" is a blank line
};

// The rules of a report. Most reports keep the defaults; the cross-correlation report opens with
// 39 underscores, closes its heading with 37 and has no closing rule.
struct ReportRules {
    std::string_view headingOpen = headingRule;
    std::string_view headingClose = headingRule;
    std::optional<std::string_view> closing = closingRule;  // nullopt: no closing rule
};

// The report text. For each block: the opening rule, a blank line, the titles, the heading's
// closing rule, a blank line and the body; after the last block the closing rule and a blank
// line (when the rules have one). Every line ends with Module1::cps.
std::string reportFrame(const std::vector<ReportBlock>& blocks, const ReportRules& rules = {});
