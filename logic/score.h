#pragma once

#include <cstdint>

namespace quiz {

// The running total of one attempt. The program keeps exactly one; tests make their own.
class Score
{
public:
    void add(std::int32_t points) { m_value += points; }
    std::int32_t value() const { return m_value; }

private:
    std::int32_t m_value = 0;
};

} // namespace quiz
