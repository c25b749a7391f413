// Whole-number arithmetic that stops at the ends of the int range instead
// of overflowing, for the values that files and scripts can set (scores,
// accounts, lives, hit points), and float-to-int conversions that a NaN or
// a value beyond the range cannot make undefined.
#pragma once

#include <climits>

inline int saturatedInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

inline int saturatingAdd(int a, int b)
{
    return saturatedInt(static_cast<long long>(a) + b);
}

inline int saturatingSub(int a, int b)
{
    return saturatedInt(static_cast<long long>(a) - b);
}

// a * m / d in 64 bits, the quotient held to the int range; d is not 0.
inline int saturatingMulDiv(int a, int m, int d)
{
    return saturatedInt(static_cast<long long>(a) * m / d);
}

// The value truncated toward zero as static_cast<int> does; NaN gives 0 and
// a value beyond the range its nearest end.
inline int saturatingInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
