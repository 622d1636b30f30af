#pragma once

#include "answerkey.h"

#include <array>
#include <string_view>
#include <vector>

// What the window needs of each page beyond its answer controls, which the answer key names: the
// banner that carries its question, and its pictures in the order a screen reader takes them (by
// their number tags where they have them, otherwise row by row from the top left).
struct PageLayout
{
    std::string_view prompt;
    std::vector<std::string_view> readingOrder;
};

// Page N is entry N - 1.
const std::array<PageLayout, quiz::AnswerKey::pageCount> &pageLayouts();
