#pragma once

#include <QtGlobal>

#include <cmath>

// Whether a length or place in device pixels falls on a whole pixel. Products and sums of whole
// logical pixels and a scale err from a whole number by far less than a millionth; a real fraction
// of a pixel is far more.
inline bool whole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}
