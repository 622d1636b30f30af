// Whole attempts: an answer state per page, page by page, to a total and a verdict.
#include "answerkey.h"
#include "keyanswers.h"
#include "score.h"
#include "verdict.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quiz;

namespace {

// One row of the table. The answers are built from the key when the test runs, while total and
// verdict are literals, so a change in the key's scoring shows up as a mismatch.
struct Attempt
{
    const char *name;
    std::function<keyed::Attempt(const AnswerKey &)> answers;
    int total;
    const char *verdict; // nullptr: no verdict
};

void PrintTo(const Attempt &a, std::ostream *os)
{
    *os << a.name;
}

keyed::Attempt worth(const AnswerKey &key, int total, keyed::Rest rest)
{
    return keyed::attemptWorth(key, total, rest);
}

// Every answer wrong and every statement that costs a point ticked.
keyed::Attempt lowest(const AnswerKey &key)
{
    keyed::Attempt answers = keyed::attemptWorth(key, 0, keyed::Rest::wrong);
    for (int page = 1; page <= AnswerKey::pageCount; ++page) {
        // Only statement pages can take points away. The wrong answers must already hold a
        // TicksAnswer there, or std::get throws; merge then adds the boxes of weight -1 without
        // doubling one already ticked.
        if (const auto *rule = std::get_if<StatementsRule>(&key.entry(page).rule))
            std::get<TicksAnswer>(answers[std::size_t(page - 1)]).boxes.merge(keyed::boxesWeighing(*rule, -1));
    }
    return answers;
}

int falseStatements(const AnswerKey &key)
{
    int count = 0;
    for (int page = 1; page <= AnswerKey::pageCount; ++page) {
        if (const auto *rule = std::get_if<StatementsRule>(&key.entry(page).rule))
            count += int(keyed::boxesWeighing(*rule, -1).size());
    }
    return count;
}

// The answers must be in page order, with page n at index n - 1, because points() throws when an
// answer's kind does not fit its page.
std::int32_t scored(const AnswerKey &key, const keyed::Attempt &answers)
{
    Score score;
    for (int page = 1; page <= AnswerKey::pageCount; ++page)
        score.add(key.points(page, answers[std::size_t(page - 1)]));
    return score.value();
}

class Attempts : public testing::TestWithParam<Attempt>
{};

TEST_P(Attempts, TotalAndVerdict)
{
    const Attempt &a = GetParam();
    const AnswerKey key;
    const std::int32_t total = scored(key, a.answers(key));
    EXPECT_EQ(total, a.total);
    const auto verdict = verdictOf(total);
    if (a.verdict) {
        // ASSERT leaves the test when there is no verdict, before the empty optional would be
        // dereferenced.
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->text, a.verdict);
    } else {
        EXPECT_FALSE(verdict);
    }
}

using keyed::Rest;

// The 22 is one point for each of the eight choice and text pages, 3 for page 6 and 11 for page
// 10. The -1 row lies just below the scale, so it expects no verdict.
INSTANTIATE_TEST_SUITE_P(
    Whole, Attempts,
    testing::Values(
        // full marks are the top of the scale
        Attempt{"everything_right", keyed::fullMarksAttempt, 22, "ОТЛИЧНО!!! 22"},
        Attempt{"nothing_answered", [](const AnswerKey &key) { return worth(key, 0, Rest::blank); }, 0,
                "ПЛОХО!!! 0"},
        Attempt{"everything_wrong", [](const AnswerKey &key) { return worth(key, 0, Rest::wrong); }, 0,
                "ПЛОХО!!! 0"},
        Attempt{"only_a_false_statement", [](const AnswerKey &key) { return worth(key, -1, Rest::blank); },
                -1, nullptr},
        Attempt{"eleven_points_are_satisfactory",
                [](const AnswerKey &key) { return worth(key, 11, Rest::blank); }, 11,
                "УДОВЛЕТВОРИТЕЛЬНО 11"},
        Attempt{"good_among_wrong_answers", [](const AnswerKey &key) { return worth(key, 17, Rest::wrong); },
                17, "ХОРОШО 17"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Whole, EveryFalseStatementTickedLeavesNoVerdict)
{
    const AnswerKey key;
    // Each counted box weighs -1, so the total is minus their number: 2 on page 6 and 7 on page 10
    // make -9.
    const std::int32_t total = scored(key, lowest(key));
    EXPECT_EQ(total, -falseStatements(key)); // wrong options and texts earn nothing
    EXPECT_FALSE(verdictOf(total));
}

} // namespace
