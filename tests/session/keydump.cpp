// Prints the answer key as JSON, so that the real-session tests play the answers the program
// scores instead of writing them out again. Usage: keydump
#include "keyanswers.h"
#include "verdict.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c; // UTF-8 passes as it is
        }
    }
    return out + '"';
}

template<typename List, typename Item>
std::string list(const List &items, Item item)
{
    std::string out = "[";
    // Only the opening bracket is in the string before the first item, so a size above 1 means a
    // comma is due. An empty list gives [].
    for (const auto &each : items)
        out += (out.size() > 1 ? ", " : "") + item(each);
    return out + ']';
}

} // namespace

int main()
{
    const quiz::AnswerKey key;
    std::int32_t fullMarks = 0;
    std::string pages;
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        const quiz::KeyEntry &entry = key.entry(page);
        // The total is earned through the key's own scoring, page by page, so it follows the key
        // when a rule or weight changes.
        fullMarks += key.points(page, keyed::fullMarks(entry));
        std::string out = "{\"page\": " + std::to_string(page) + ", \"controls\": " + list(entry.controls, quoted);
        if (const auto *choice = std::get_if<quiz::ChoiceRule>(&entry.rule)) {
            out += ", \"kind\": \"choice\", \"rightIndex\": " + std::to_string(choice->rightIndex)
                   + ", \"options\": " + list(choice->options, quoted);
        } else if (const auto *text = std::get_if<quiz::TextRule>(&entry.rule)) {
            out += ", \"kind\": \"text\", \"accepted\": " + list(text->accepted, quoted);
        } else {
            // Whatever is neither a choice nor a text is taken for statements; std::get throws if
            // the rule holds some other kind.
            out += ", \"kind\": \"statements\", \"statements\": "
                   + list(std::get<quiz::StatementsRule>(entry.rule).statements, [](const quiz::Statement &s) {
                         return "{\"box\": " + std::to_string(s.box) + ", \"text\": " + quoted(s.text)
                                + ", \"weight\": " + std::to_string(s.weight) + '}';
                     });
        }
        pages += (page > 1 ? ",\n  " : "") + out + '}';
    }
    const auto verdict = quiz::verdictOf(fullMarks);
    // A missing verdict prints a bare null, without quotes. The temporary string behind c_str()
    // lives until the whole printf call is done.
    std::printf("{\"pageCount\": %d, \"fullMarks\": %d, \"fullMarksVerdict\": %s,\n \"pages\": [\n  %s]}\n",
                quiz::AnswerKey::pageCount, fullMarks, verdict ? quoted(verdict->text).c_str() : "null",
                pages.c_str());
    return 0;
}
