#pragma once

#include <chrono>

// The one clock of the benchmarks and its readings in the units they print.
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

inline double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}
