#pragma once
// Golden report texts of the simulation tests, written line by line. A line may end with a token
// that stands for a value the generator decides, matched by pattern:
//   {p}      the p text of an observed statistic: 0.0001, .dddd or 1.0000
//   {lp}     a p of the last-data-point test by "0.0#####": 0.0 up to 1.0
//   {share}  a significance-table share by "0.000"
//   {bp}     a bootstrap p by ".00##": .0001 up to .9999

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace report_golden {

using Lines = std::vector<std::string>;

// The lines of a report whose every line ends with CR LF; a missing final CR LF or a bare CR or
// LF inside a line fails the test.
inline Lines reportLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << text.substr(start);
            break;
        }
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

inline bool allDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether value is a text the token stands for.
inline bool matchesToken(std::string_view token, std::string_view value) {
    if (token == "{p}") {
        return value == "0.0001" || value == "1.0000" ||
               (value.size() == 5 && value[0] == '.' && allDigits(value.substr(1)));
    }
    if (token == "{lp}") {
        return value == "0.0" || value == "1.0" ||
               (value.size() >= 3 && value.size() <= 8 && value.substr(0, 2) == "0." &&
                allDigits(value.substr(2)) && value.back() != '0');
    }
    if (token == "{bp}") {
        return value.size() >= 3 && value.size() <= 5 && value[0] == '.' &&
               allDigits(value.substr(1)) && (value.size() == 3 || value.back() != '0') &&
               value != ".00";
    }
    if (token == "{share}") {
        return value.size() == 5 && value[1] == '.' && allDigits(value.substr(2)) &&
               (value[0] == '0' || value == "1.000");
    }
    ADD_FAILURE() << "unknown token " << token;
    return false;
}

// A golden line is literal, or a literal followed by one token that ends it.
inline bool matchesLine(const std::string& line, const std::string& expected) {
    const std::size_t token = expected.find('{');
    if (token == std::string::npos || expected.back() != '}') {
        return line == expected;
    }
    return line.compare(0, token, expected, 0, token) == 0 &&
           matchesToken(std::string_view(expected).substr(token),
                        std::string_view(line).substr(std::min(token, line.size())));
}

// Compares a whole report with its golden lines, line by line.
inline void expectReport(const std::string& actual, const Lines& expected) {
    const Lines lines = reportLines(actual);
    EXPECT_EQ(lines.size(), expected.size()) << "number of lines";
    for (std::size_t i = 0; i < lines.size() && i < expected.size(); ++i) {
        EXPECT_TRUE(matchesLine(lines[i], expected[i]))
            << "line " << i + 1 << ": " << lines[i] << "\n  expected: " << expected[i];
    }
}

inline void append(Lines& to, const Lines& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

inline Lines heading(std::initializer_list<std::string> titles) {
    Lines lines = {"_________________________", ""};
    lines.insert(lines.end(), titles);
    append(lines, {"_________________________", ""});
    return lines;
}

inline Lines closing() {
    return {"____________________________________", ""};
}

// 101 rows from |label|=0.00 to 1.00 and two blank lines; share(row) gives each row's text.
template <class Share>
Lines table(const std::string& label, Share&& share) {
    Lines lines;
    for (int row = 0; row <= 100; ++row) {
        const std::string threshold = std::to_string(row / 100) + "." +
                                      std::string(row % 100 < 10 ? "0" : "") +
                                      std::to_string(row % 100);
        lines.push_back(label + threshold + "  p = " + share(row));
    }
    append(lines, {"", ""});
    return lines;
}

// Rows 0 to last reached by every simulated statistic, the rows above by none.
inline Lines stepTable(const std::string& label, int last) {
    return table(label, [last](int row) { return std::string(row <= last ? "1.000" : "0.000"); });
}

// A seeded run's table: row 0 holds every finite statistic, the others are matched by pattern.
inline Lines seededTable(const std::string& label) {
    return table(label, [](int row) { return std::string(row == 0 ? "1.000" : "{share}"); });
}

}  // namespace report_golden
