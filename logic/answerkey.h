#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quiz {

// The selected option, 0 to 4 in the order shown, or -1 when none is chosen.
struct ChoiceAnswer
{
    int index = -1;
};

// The whole text of an entry box, UTF-8, exactly as typed.
struct TextAnswer
{
    std::string text;
};

// The numbers N of the ticked boxes CheckBoxN.
struct TicksAnswer
{
    std::set<int> boxes;
};

using AnswerState = std::variant<ChoiceAnswer, TextAnswer, TicksAnswer>;

struct ChoiceRule
{
    int rightIndex;
    std::array<std::string_view, 5> options;

    // Throws std::invalid_argument for an index outside -1 to 4.
    std::int32_t points(const ChoiceAnswer &answer) const;
};

struct TextRule
{
    std::vector<std::string_view> accepted; // one to four forms, in the order they are tried

    // Byte-exact comparison: case and every space count, nothing is trimmed.
    std::int32_t points(const TextAnswer &answer) const;
};

struct Statement
{
    int box; // N of CheckBoxN
    std::string_view text;
    int weight; // +1, -1 or 0
};

struct StatementsRule
{
    std::vector<Statement> statements;

    // Throws std::invalid_argument when a ticked box is not one of this rule's statements.
    std::int32_t points(const TicksAnswer &answer) const;
};

using Rule = std::variant<ChoiceRule, TextRule, StatementsRule>;

struct KeyEntry
{
    int page;
    std::vector<std::string_view> controls; // names of the page's answer controls
    Rule rule;
};

// The fixed key of the pages. Holds no state: every instance is the same key.
class AnswerKey
{
public:
    static constexpr int pageCount = 10;

    AnswerKey();

    // Throws std::out_of_range for a page outside 1 to pageCount.
    const KeyEntry &entry(int page) const;

    // The points the answer on a page earns. A caller's mistake throws rather than
    // earning anything: std::out_of_range for a page outside 1 to pageCount,
    // std::invalid_argument for an answer of the wrong kind for the page, an option
    // index outside -1 to 4, or a ticked box that is not on the page.
    std::int32_t points(int page, const AnswerState &answer) const;

private:
    std::array<KeyEntry, pageCount> m_entries;
};

} // namespace quiz
