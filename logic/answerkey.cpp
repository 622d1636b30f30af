/*
 * Holds the fixed answers of the ten pages and turns an answer into points. AnswerKey::points()
 * looks up the page's entry, finds which rule it holds, and has apply() check that the answer is
 * of the matching kind before the rule scores it. Choices and texts earn 1 or 0, while ticked
 * boxes add up weights and can go below zero. A wrong answer is merely scored; a call that does
 * not fit the page throws.
 */
#include "answerkey.h"

#include <algorithm>
#include <stdexcept>

namespace quiz {

std::int32_t ChoiceRule::points(const ChoiceAnswer &answer) const
{
    // -1 passes and earns 0, as no rightIndex in the key is negative. The cast keeps the
    // comparison signed; unsigned, -1 would count as too large.
    if (answer.index < -1 || answer.index >= int(options.size()))
        throw std::invalid_argument("option index " + std::to_string(answer.index) + " out of range");
    return answer.index == rightIndex ? 1 : 0;
}

std::int32_t TextRule::points(const TextAnswer &answer) const
{
    // Nothing folds case, so each accepted spelling needs its own form in the key.
    const auto same = [&](std::string_view form) { return answer.text == form; };
    return std::any_of(accepted.begin(), accepted.end(), same) ? 1 : 0;
}

std::int32_t StatementsRule::points(const TicksAnswer &answer) const
{
    // The sum is not held at zero. On page 6, boxes 1, 3 and 6 earn 3, all six earn 1, and 2 with
    // 5 earn -2. A box of weight 0 is still listed, since ticking an unlisted one throws.
    std::int32_t sum = 0;
    for (int box : answer.boxes) {
        const auto it = std::find_if(statements.begin(), statements.end(),
                                     [box](const Statement &s) { return s.box == box; });
        if (it == statements.end())
            throw std::invalid_argument("CheckBox" + std::to_string(box) + " is not on this page");
        sum += it->weight;
    }
    return sum;
}

// Entries must stand in page order, because entry() goes by position and does not look at the page
// number stored in them. The right option is counted from 0, so 1 on page 1 means the second. Box
// numbers run on from page 6 to page 10. The texts are views of string literals, which outlive any
// key.
AnswerKey::AnswerKey()
    : m_entries{{
          {1, {"RadioGroup1"},
           ChoiceRule{1, {"Машина", "Спасательный круг", "Корабль", "Самолет", "Мотоцикл"}}},
          {2, {"Edit1"}, TextRule{{"Будильник", "будильник", "БУДИЛЬНИК"}}},
          {3, {"RadioGroup2"},
           ChoiceRule{3, {"Канцелярские товары", "Животные", "Предметы мебели", "Кухонная утварь",
                          "Имена"}}},
          {4, {"Edit2"}, TextRule{{"канцелярские товары"}}},
          {5, {"RadioGroup3"},
           ChoiceRule{1, {"Стол, стул, диван", "Треугольник, квадрат,круг",
                          "Воздушный шар, пирамида, конус", "Дверь, шкаф,зеркало",
                          "Апельсин, овал, точка"}}},
          {6,
           {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6"},
           StatementsRule{{
               {1, "Заяц, лопата, мячик - имена существительные", +1},
               {2, "Бегать, рысь, компот - цветы", -1},
               {3, "Гимнастика, атлетика, футбол - виды спорта", +1},
               {4, "Стул, мясо, молоко - продукты питания ", 0},
               {5, "Марина, Миша, ручка, машина - животные", -1},
               {6, "Кошка, ночь, вишня - женский род", +1},
           }}},
          {7, {"Edit3"}, TextRule{{"2 3 1"}}},
          {8, {"Edit4"}, TextRule{{"3 5 7"}}},
          {9, {"Edit5"}, TextRule{{"Еда", "еда", "Пища", "пища"}}},
          {10,
           {"CheckBox7",  "CheckBox8",  "CheckBox9",  "CheckBox10", "CheckBox11", "CheckBox12",
            "CheckBox13", "CheckBox14", "CheckBox15", "CheckBox16", "CheckBox17", "CheckBox18",
            "CheckBox19", "CheckBox20", "CheckBox21", "CheckBox22", "CheckBox23", "CheckBox24"},
           StatementsRule{{
               {7, "1дм=10см", +1},
               {8, "7*2+2>16", -1},
               {9, "1 км = 1000 м", +1},
               {10, "1 га = 10000 м ", -1},
               {11, "1 т = 1000 кг", +1},
               {12, "2*2+2=8", -1},
               {13, "14+2=9+7", +1},
               {14, "10000 кв.м > 100 кв. дм", +1},
               {15, "10 руб = 500 коп", -1},
               {16, "10000 коп  = 100 руб ", +1},
               {17, "1000 м > 1 км ", -1},
               {18, "10 мм = 1 см", +1},
               {19, "100 кг = 1 ц", +1},
               {20, "4 - 2 + 8 > 12 + 5 - 8 ", +1},
               {21, "10 км = 20 м", -1},
               {22, "5 * 5  = 3 * 3 * 4- (1*10+1)", +1},
               {23, "12<-12", -1},
               {24, "1 ц = 100 кг", +1},
           }}},
      }}
{
}

const KeyEntry &AnswerKey::entry(int page) const
{
    if (page < 1 || page > int(m_entries.size()))
        throw std::out_of_range("page " + std::to_string(page) + " out of range");
    // Page 1 is element 0. The reference lasts only as long as this key.
    return m_entries[std::size_t(page - 1)];
}

namespace {

template<typename Answer, typename R>
std::int32_t apply(const R &rule, const AnswerState &answer, int page)
{
    // get_if() gives null for another kind, so the error can name the page.
    const Answer *state = std::get_if<Answer>(&answer);
    if (!state)
        throw std::invalid_argument("wrong kind of answer for page " + std::to_string(page));
    return rule.points(*state);
}

} // namespace

std::int32_t AnswerKey::points(int page, const AnswerState &answer) const
{
    const Rule &rule = entry(page).rule;
    if (const auto *choice = std::get_if<ChoiceRule>(&rule))
        return apply<ChoiceAnswer>(*choice, answer, page);
    if (const auto *text = std::get_if<TextRule>(&rule))
        return apply<TextAnswer>(*text, answer, page);
    // Only the third kind of rule is left here. A kind added to Rule needs its own branch above,
    // or std::get() throws std::bad_variant_access.
    return apply<TicksAnswer>(std::get<StatementsRule>(rule), answer, page);
}

} // namespace quiz
