/*
 * Hands out one fixed table, in page order, pairing each page's prompt name with its picture
 * names.
 */
#include "pages.h"

const std::array<PageLayout, quiz::AnswerKey::pageCount> &pageLayouts()
{
    // Built on the first call; the views point at literals, so they stay valid. Page 4 is entry 3,
    // prompt "Label4"; the last has no pictures.
    static const std::array<PageLayout, quiz::AnswerKey::pageCount> layouts{{
        {"Panel2", {"Image1"}},
        {"Panel3", {"Image2", "Image14", "Image12", "Image11", "Image10", "Image13"}},
        {"Panel4", {"Image3"}},
        {"Label4", {"Image4", "Image16", "Image15", "Image18", "Image17", "Image19"}},
        {"Panel17", {"Image5"}},
        {"Panel6", {"Image6", "Image20", "Image21"}},
        {"Panel7", {"Image22", "Image7", "Image23"}},
        {"Panel8",
         {"Image24", "Image8", "Image28", "Image31", "Image30", "Image27", "Image25", "Image26",
          "Image29"}},
        {"Panel9",
         {"Image38", "Image34", "Image32", "Image37", "Image33", "Image36", "Image9", "Image35"}},
        {"Panel10", {}},
    }};
    return layouts;
}
