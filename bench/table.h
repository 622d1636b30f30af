/*
 * Turns measured numbers and pass flags into text cells and writes them to stdout as table rows.
 */
#pragma once

#include <cstdio>
#include <string>

// One line of the table bench/run prints: figure | ours | baseline | ratio | goal | result.
inline void printRow(const std::string &figure, const std::string &ours, const std::string &baseline,
                     const std::string &ratio, const std::string &goal, const char *result)
{
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), ours.c_str(), baseline.c_str(),
                ratio.c_str(), goal.c_str(), result);
    // Piped output is block-buffered, so without this a row could appear late.
    std::fflush(stdout);
}

inline const char *verdict(bool pass)
{
    return pass ? "pass" : "FAIL";
}

// `pattern` must consume exactly one double; results are cut to 63 characters.
inline std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
