/*
 * Builds a report's whole text in one string, appending each line followed by the line ending.
 */
#include "core/report_frame.h"

#include "core/module1.h"

std::string reportFrame(const std::vector<ReportBlock>& blocks, const ReportRules& rules) {
    const std::string& lineEnd = Module1::cps;
    std::string text;
    const auto line = [&](std::string_view content) {
        text += content;
        text += lineEnd;
    };
    for (const ReportBlock& block : blocks) {
        line(rules.headingOpen);
        line("");
        for (const std::string& title : block.titles) {
            line(title);
        }
        line(rules.headingClose);
        line("");
        for (const std::string& bodyLine : block.body) {
            line(bodyLine);
        }
    }
    // Without a closing rule the text ends right after the last block's body, with no trailing
    // blank line.
    if (rules.closing) {
        line(*rules.closing);
        line("");
    }
    return text;
}
