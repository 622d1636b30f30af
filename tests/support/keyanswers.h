#pragma once

// Answers taken from the answer key, so that the tests never write the right answers out again:
// changing an answer is then a change to the key and to the key's own test.
#include "answerkey.h"

#include <array>
#include <stdexcept>
#include <string>
#include <variant>

namespace keyed {

using quiz::AnswerKey;
using quiz::AnswerState;
using quiz::KeyEntry;

using Attempt = std::array<AnswerState, AnswerKey::pageCount>;

// The boxes of the statements with this weight, in the key's order.
inline std::set<int> boxesWeighing(const quiz::StatementsRule &rule, int weight)
{
    std::set<int> boxes;
    for (const quiz::Statement &statement : rule.statements) {
        if (statement.weight == weight)
            boxes.insert(statement.box);
    }
    return boxes;
}

// The answer that earns the page its most: the right option, the first accepted text, every
// statement worth a point ticked.
inline AnswerState fullMarks(const KeyEntry &entry)
{
    if (const auto *choice = std::get_if<quiz::ChoiceRule>(&entry.rule))
        return quiz::ChoiceAnswer{choice->rightIndex};
    if (const auto *text = std::get_if<quiz::TextRule>(&entry.rule))
        return quiz::TextAnswer{std::string(text->accepted.front())};
    return quiz::TicksAnswer{boxesWeighing(std::get<quiz::StatementsRule>(entry.rule), +1)};
}

// An answer that earns nothing and looks like one: the option after the right one, the first
// accepted text with a space after it, only the statements worth nothing ticked.
inline AnswerState wrong(const KeyEntry &entry)
{
    if (const auto *choice = std::get_if<quiz::ChoiceRule>(&entry.rule))
        return quiz::ChoiceAnswer{(choice->rightIndex + 1) % int(choice->options.size())};
    if (const auto *text = std::get_if<quiz::TextRule>(&entry.rule))
        return quiz::TextAnswer{std::string(text->accepted.front()) + ' '};
    return quiz::TicksAnswer{boxesWeighing(std::get<quiz::StatementsRule>(entry.rule), 0)};
}

// No option chosen, nothing typed, nothing ticked.
inline AnswerState blank(const KeyEntry &entry)
{
    if (std::holds_alternative<quiz::ChoiceRule>(entry.rule))
        return quiz::ChoiceAnswer{};
    if (std::holds_alternative<quiz::TextRule>(entry.rule))
        return quiz::TextAnswer{};
    return quiz::TicksAnswer{};
}

inline Attempt fullMarksAttempt(const AnswerKey &key)
{
    Attempt answers;
    for (int page = 1; page <= AnswerKey::pageCount; ++page)
        answers[std::size_t(page - 1)] = fullMarks(key.entry(page));
    return answers;
}

enum class Rest { blank, wrong };

// An attempt the key scores at exactly `total`: the one-point pages answered right in page order,
// then the statements worth a point ticked, or for a total below zero the statements that cost
// one, until the total is reached; every other answer left blank or given wrong (`rest`).
// Throws std::invalid_argument for a total the key cannot give.
inline Attempt attemptWorth(const AnswerKey &key, int total, Rest rest)
{
    Attempt answers;
    int left = total;
    for (int page = 1; page <= AnswerKey::pageCount; ++page) {
        const KeyEntry &entry = key.entry(page);
        AnswerState &answer = answers[std::size_t(page - 1)];
        answer = rest == Rest::wrong ? wrong(entry) : blank(entry);
        if (!std::holds_alternative<quiz::StatementsRule>(entry.rule)) {
            if (left > 0) {
                answer = fullMarks(entry);
                --left;
            }
        }
    }
    for (int page = 1; page <= AnswerKey::pageCount && left != 0; ++page) {
        const auto *rule = std::get_if<quiz::StatementsRule>(&key.entry(page).rule);
        if (!rule)
            continue;
        auto &ticks = std::get<quiz::TicksAnswer>(answers[std::size_t(page - 1)]).boxes;
        for (int box : boxesWeighing(*rule, left > 0 ? +1 : -1)) {
            if (left == 0)
                break;
            ticks.insert(box);
            left += left > 0 ? -1 : +1;
        }
    }
    if (left != 0)
        throw std::invalid_argument("the key cannot score " + std::to_string(total));
    return answers;
}

} // namespace keyed
