#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr Rgb clBlack{0, 0, 0};
inline constexpr Rgb clNavy{0, 0, 128};
inline constexpr Rgb clYellow{255, 255, 0};
inline constexpr Rgb clRed{255, 0, 0};

struct VerdictBand
{
    std::int32_t low;  // inclusive
    std::int32_t high; // inclusive
    std::string_view word;
    Rgb colour;
};

// Tested in this order; the first band that holds the score wins.
inline constexpr std::array<VerdictBand, 4> verdictScale{{
    {0, 7, "ПЛОХО!!! ", clBlack},
    {8, 14, "УДОВЛЕТВОРИТЕЛЬНО ", clNavy},
    {15, 19, "ХОРОШО ", clYellow},
    {20, 22, "ОТЛИЧНО!!! ", clRed},
}};

struct Verdict
{
    std::string text; // the band's word followed by the score in decimal
    Rgb colour;
};

// Nothing for a score outside every band (below 0 or above 22).
std::optional<Verdict> verdictOf(std::int32_t score);

inline constexpr std::string_view endMessage = "КОНЕЦ ТЕСТИРОВАНИЯ!!!";

} // namespace quiz
