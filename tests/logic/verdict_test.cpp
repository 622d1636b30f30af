/*
 * Checks how a total becomes a verdict, and how Score builds that total. A table pins the word,
 * number and colour on both sides of each border between bands, and scores off the scale must give
 * an empty optional. The named colours and the closing message are compared with fixed values.
 */
#include "score.h"
#include "verdict.h"

#include <gtest/gtest.h>

using namespace quiz;

namespace {

struct VerdictCase
{
    int score;
    const char *text;
    Rgb colour;
};

void PrintTo(const VerdictCase &c, std::ostream *os)
{
    *os << c.score;
}

class Verdicts : public testing::TestWithParam<VerdictCase>
{};

TEST_P(Verdicts, WordScoreAndColour)
{
    const VerdictCase &c = GetParam();
    const auto verdict = verdictOf(c.score);
    ASSERT_TRUE(verdict.has_value()) << c.score;
    EXPECT_EQ(verdict->text, c.text);
    EXPECT_EQ(verdict->colour, c.colour);
}

// The bands are 0 to 7, 8 to 14, 15 to 19 and 20 to 22, so 14 is still navy and 15 already yellow.
INSTANTIATE_TEST_SUITE_P(Borders, Verdicts,
                         testing::Values(VerdictCase{0, "ПЛОХО!!! 0", clBlack},
                                         VerdictCase{5, "ПЛОХО!!! 5", clBlack},
                                         VerdictCase{7, "ПЛОХО!!! 7", clBlack},
                                         VerdictCase{8, "УДОВЛЕТВОРИТЕЛЬНО 8", clNavy},
                                         VerdictCase{14, "УДОВЛЕТВОРИТЕЛЬНО 14", clNavy},
                                         VerdictCase{15, "ХОРОШО 15", clYellow},
                                         VerdictCase{19, "ХОРОШО 19", clYellow},
                                         VerdictCase{20, "ОТЛИЧНО!!! 20", clRed},
                                         VerdictCase{22, "ОТЛИЧНО!!! 22", clRed}));

TEST(Verdicts, NoneOutsideTheScale)
{
    // -1 and 23 are the nearest scores off either end; the INT32 limits would expose a range check
    // that overflows.
    for (int score : {-9, -1, 23, 1000, INT32_MIN, INT32_MAX})
        EXPECT_FALSE(verdictOf(score).has_value()) << score;
}

TEST(Verdicts, ColoursAreTheNamedOnes)
{
    EXPECT_EQ(clNavy, (Rgb{0, 0, 128}));
    EXPECT_EQ(clYellow, (Rgb{255, 255, 0}));
    EXPECT_EQ(clRed, (Rgb{255, 0, 0}));
    EXPECT_EQ(endMessage, "КОНЕЦ ТЕСТИРОВАНИЯ!!!");
}

TEST(ScoreTotal, StartsAtZeroAndAddsSignedPoints)
{
    Score score;
    EXPECT_EQ(score.value(), 0);
    // 11 - 7 + 0 = 4: a negative add lowers the total instead of being ignored.
    score.add(11);
    score.add(-7);
    score.add(0);
    EXPECT_EQ(score.value(), 4);
    EXPECT_EQ(Score().value(), 0) << "instances share nothing";
}

} // namespace
