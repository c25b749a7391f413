// The lookup every constant table of the game shares: the row with a key.
#pragma once

#include <cstddef>

// The first row of `table` whose member `key` equals `value`, or null.
template <class Row, std::size_t N, class Key, class Value>
const Row* findRow(const Row (&table)[N], Key Row::*key, const Value& value)
{
    for (const Row& row : table)
        if (row.*key == value)
            return &row;
    return nullptr;
}
