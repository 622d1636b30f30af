/*
 * Checks AnswerKey through its two ways in: points(), which scores one answer to one page, and
 * entry(), which gives access to a page's rule. Typed texts and sets of ticked boxes come from
 * tables that feed parameterised tests, while choice pages are swept in a loop. A wrong answer of
 * the right kind just scores low, but an answer that cannot belong to the page must throw, and the
 * tests keep these two outcomes apart.
 */
#include "answerkey.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quiz;

namespace {

struct TextCase
{
    int page;
    const char *text;
    int points;
};

// GoogleTest finds this overload by the argument's type and prints a failing case with it; the
// brackets make leading and trailing spaces visible.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << "page " << c.page << " [" << c.text << "]";
}

class TextAnswers : public testing::TestWithParam<TextCase>
{};

TEST_P(TextAnswers, CompareExactly)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(AnswerKey().points(c.page, TextAnswer{c.text}), c.points)
        << "page " << c.page << " text [" << c.text << "]";
}

// Matching is by listed spelling, not by ignoring case: page 2 takes three forms of its word but
// not "БУДильник", and page 4 takes only the lower-case one of the three tried. Spaces count too,
// so "2 3 1" earns 1 and "2 3 1 " earns 0.
INSTANTIATE_TEST_SUITE_P(
    Key, TextAnswers,
    testing::Values(TextCase{2, "Будильник", 1}, TextCase{2, "будильник", 1},
                    TextCase{2, "БУДИЛЬНИК", 1}, TextCase{2, "будильник ", 0},
                    TextCase{2, " будильник", 0}, TextCase{2, "БУДильник", 0},
                    TextCase{2, "бУДИЛЬНИК", 0}, TextCase{2, "", 0},
                    TextCase{4, "канцелярские товары", 1}, TextCase{4, "Канцелярские товары", 0},
                    TextCase{4, "канцелярские  товары", 0}, TextCase{4, "КАНЦЕЛЯРСКИЕ ТОВАРЫ", 0},
                    TextCase{7, "2 3 1", 1}, TextCase{7, "231", 0}, TextCase{7, "2  3 1", 0},
                    TextCase{7, "2,3,1", 0}, TextCase{7, "2 3 1 ", 0}, TextCase{7, "1 3 2", 0},
                    TextCase{8, "3 5 7", 1}, TextCase{8, "3 5 7\n", 0}, TextCase{8, "3 7 5", 0},
                    TextCase{8, "357", 0}, TextCase{9, "Еда", 1}, TextCase{9, "еда", 1},
                    TextCase{9, "Пища", 1}, TextCase{9, "пища", 1}, TextCase{9, "ЕДА", 0},
                    TextCase{9, "Ёда", 0}, TextCase{9, "Еда ", 0},
                    // a decomposed form looks the same but is not the same characters
                    TextCase{2, "Будильни\xd0\xba\xcc\x81", 0}));

struct TicksCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    int page;
    std::set<int> boxes;
    int points;
};

void PrintTo(const TicksCase &c, std::ostream *os)
{
    *os << c.name;
}

class StatementSums : public testing::TestWithParam<TicksCase>
{};

TEST_P(StatementSums, AddTheWeightsOfTickedBoxes)
{
    const TicksCase &c = GetParam();
    EXPECT_EQ(AnswerKey().points(c.page, TicksAnswer{c.boxes}), c.points);
}

// Weights are summed with no floor at zero. On page 6 boxes 1, 3 and 6 give 3, box 4 gives 0, and
// boxes 2 and 5 give -2, so ticking all six gives 1. On page 10 the same sum is 11 - 7 = 4.
INSTANTIATE_TEST_SUITE_P(
    Key, StatementSums,
    testing::Values(TicksCase{"page6_all", 6, {1, 2, 3, 4, 5, 6}, 1},
                    TicksCase{"page6_none", 6, {}, 0},
                    TicksCase{"page6_right_only", 6, {1, 3, 6}, 3},
                    TicksCase{"page6_weight0_only", 6, {4}, 0},
                    TicksCase{"page6_one_false", 6, {2}, -1},
                    TicksCase{"page6_false_only", 6, {2, 5}, -2},
                    TicksCase{"page10_all", 10, {7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                 16, 17, 18, 19, 20, 21, 22, 23, 24},
                              4},
                    TicksCase{"page10_none", 10, {}, 0},
                    TicksCase{"page10_false_only", 10, {8, 10, 12, 15, 17, 21, 23}, -7},
                    TicksCase{"page10_true_only", 10, {7, 9, 11, 13, 14, 16, 18, 19, 20, 22, 24},
                              11}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChoicePages, OnlyTheRightIndexEarns)
{
    const AnswerKey key;
    const std::pair<int, int> right[] = {{1, 1}, {3, 3}, {5, 1}};
    for (auto [page, index] : right) {
        // -1 is accepted and scores 0 like a wrong option. The sweep stops at -1 and 4 because
        // CallerMistakes expects -2 and 5 to throw.
        for (int i = -1; i <= 4; ++i)
            EXPECT_EQ(key.points(page, ChoiceAnswer{i}), i == index ? 1 : 0)
                << "page " << page << " index " << i;
    }
}

TEST(Key, HoldsTheDesignedTexts)
{
    const AnswerKey key;
    // std::get throws when the page holds another kind of rule, so these lines fix the kind as
    // well as the text.
    const auto &page1 = std::get<ChoiceRule>(key.entry(1).rule);
    EXPECT_EQ(page1.options[page1.rightIndex], "Спасательный круг");
    const auto &page3 = std::get<ChoiceRule>(key.entry(3).rule);
    EXPECT_EQ(page3.options[page3.rightIndex], "Кухонная утварь");
    const auto &page5 = std::get<ChoiceRule>(key.entry(5).rule);
    EXPECT_EQ(page5.options[page5.rightIndex], "Треугольник, квадрат,круг");

    const auto &page6 = std::get<StatementsRule>(key.entry(6).rule);
    EXPECT_EQ(page6.statements[3].text, "Стул, мясо, молоко - продукты питания ");
    const auto &page10 = std::get<StatementsRule>(key.entry(10).rule);
    // Boxes on page 10 are numbered from 7 to 24, so index 9 is box 7 + 9 = 16.
    EXPECT_EQ(page10.statements[9].box, 16);
    EXPECT_EQ(page10.statements[9].text, "10000 коп  = 100 руб ");
    EXPECT_EQ(page10.statements[15].text, "5 * 5  = 3 * 3 * 4- (1*10+1)");
    EXPECT_EQ(AnswerKey::pageCount, 10);
    for (int page = 1; page <= AnswerKey::pageCount; ++page)
        EXPECT_EQ(key.entry(page).page, page);
}

TEST(CallerMistakes, FailLoudly)
{
    const AnswerKey key;
    EXPECT_THROW(key.points(0, ChoiceAnswer{1}), std::out_of_range);
    EXPECT_THROW(key.points(AnswerKey::pageCount + 1, TextAnswer{"x"}), std::out_of_range);
    EXPECT_THROW(key.entry(-3), std::out_of_range);
    EXPECT_THROW(key.points(1, ChoiceAnswer{5}), std::invalid_argument);
    EXPECT_THROW(key.points(3, ChoiceAnswer{-2}), std::invalid_argument);
    // These are the right words for page 1, yet a choice page takes an index: the kind of answer
    // decides here, not its content.
    EXPECT_THROW(key.points(1, TextAnswer{"Спасательный круг"}), std::invalid_argument);
    EXPECT_THROW(key.points(2, ChoiceAnswer{1}), std::invalid_argument);
    EXPECT_THROW(key.points(6, TextAnswer{""}), std::invalid_argument);
    EXPECT_THROW(key.points(6, TicksAnswer{{7}}), std::invalid_argument);
    // Box 7 is on page 10 but box 6 is not; one foreign box rejects the whole set instead of being
    // skipped.
    EXPECT_THROW(key.points(10, TicksAnswer{{6, 7}}), std::invalid_argument);
    EXPECT_THROW(key.points(10, TicksAnswer{{25}}), std::invalid_argument);
}

} // namespace
