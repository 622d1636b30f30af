/*
 * Turns a score into its text and colour by taking the first matching band of verdictScale.
 */
#include "verdict.h"

namespace quiz {

std::optional<Verdict> verdictOf(std::int32_t score)
{
    for (const VerdictBand &band : verdictScale) {
        if (score >= band.low && score <= band.high)
            return Verdict{std::string(band.word) + std::to_string(score), band.colour};
    }
    return std::nullopt;
}

} // namespace quiz
