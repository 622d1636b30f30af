// Whole attempts: ten answer states, page by page, to a total and a verdict.
#include "answerkey.h"
#include "score.h"
#include "verdict.h"

#include <gtest/gtest.h>

#include <array>

using namespace quiz;

namespace {

struct Attempt
{
    const char *name;
    std::array<AnswerState, 10> answers;
    int total;
    const char *verdict; // nullptr: no verdict
};

void PrintTo(const Attempt &a, std::ostream *os)
{
    *os << a.name;
}

const std::set<int> page10True{7, 9, 11, 13, 14, 16, 18, 19, 20, 22, 24};

class Attempts : public testing::TestWithParam<Attempt>
{};

TEST_P(Attempts, TotalAndVerdict)
{
    const Attempt &a = GetParam();
    const AnswerKey key;
    Score score;
    for (int page = 1; page <= 10; ++page)
        score.add(key.points(page, a.answers[std::size_t(page - 1)]));
    EXPECT_EQ(score.value(), a.total);
    const auto verdict = verdictOf(score.value());
    if (a.verdict) {
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->text, a.verdict);
    } else {
        EXPECT_FALSE(verdict);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Whole, Attempts,
    testing::Values(
        Attempt{"everything_right",
                {ChoiceAnswer{1}, TextAnswer{"будильник"}, ChoiceAnswer{3},
                 TextAnswer{"канцелярские товары"}, ChoiceAnswer{1}, TicksAnswer{{1, 3, 6}},
                 TextAnswer{"2 3 1"}, TextAnswer{"3 5 7"}, TextAnswer{"Пища"},
                 TicksAnswer{page10True}},
                22, "ОТЛИЧНО!!! 22"},
        Attempt{"nothing_answered",
                {ChoiceAnswer{-1}, TextAnswer{""}, ChoiceAnswer{-1}, TextAnswer{""},
                 ChoiceAnswer{-1}, TicksAnswer{}, TextAnswer{""}, TextAnswer{""}, TextAnswer{""},
                 TicksAnswer{}},
                0, "ПЛОХО!!! 0"},
        Attempt{"only_a_false_statement",
                {ChoiceAnswer{-1}, TextAnswer{""}, ChoiceAnswer{-1}, TextAnswer{""},
                 ChoiceAnswer{-1}, TicksAnswer{{2}}, TextAnswer{""}, TextAnswer{""},
                 TextAnswer{""}, TicksAnswer{}},
                -1, nullptr},
        Attempt{"every_false_statement",
                {ChoiceAnswer{0}, TextAnswer{"Диск"}, ChoiceAnswer{0}, TextAnswer{"Канцелярские товары"},
                 ChoiceAnswer{4}, TicksAnswer{{2, 4, 5}}, TextAnswer{"1 2 3"}, TextAnswer{"3 5 7 "},
                 TextAnswer{"ЕДА"}, TicksAnswer{{8, 10, 12, 15, 17, 21, 23}}},
                -9, nullptr},
        Attempt{"page10_alone_is_satisfactory",
                {ChoiceAnswer{-1}, TextAnswer{""}, ChoiceAnswer{-1}, TextAnswer{""},
                 ChoiceAnswer{-1}, TicksAnswer{}, TextAnswer{""}, TextAnswer{""}, TextAnswer{""},
                 TicksAnswer{page10True}},
                11, "УДОВЛЕТВОРИТЕЛЬНО 11"},
        Attempt{"right_but_page10_half",
                {ChoiceAnswer{1}, TextAnswer{"Будильник"}, ChoiceAnswer{3},
                 TextAnswer{"канцелярские товары"}, ChoiceAnswer{1}, TicksAnswer{{1, 3, 4, 6}},
                 TextAnswer{"2 3 1"}, TextAnswer{"3 5 7"}, TextAnswer{"еда"},
                 TicksAnswer{{7, 9, 11, 13, 14, 16, 18, 8}}},
                17, "ХОРОШО 17"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
