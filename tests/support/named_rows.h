#pragma once

// Rows of a table of cases that are named after what they guard. A row type derives from
// NamedRow, whose name comes first in the row:
//
//   struct CarryCase : testing_support::NamedRow { Row row; int increments; ... };
//   INSTANTIATE_TEST_SUITE_P(Rows, CarryTest, testing::Values(CarryCase { "first_click", ... }),
//                            testing_support::row_name);
//
// GoogleTest then prints a row by its name where it reports a failure, and row_name names each
// instantiated test after its row.

#include <concepts>
#include <ostream>
#include <string>

namespace tappaloo::testing_support {

struct NamedRow {
    std::string name; // unique in its table; letters, digits and underscores only
};

// Found by argument-dependent lookup through the base class.
template<std::derived_from<NamedRow> Row>
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table of named rows (its argument is
// GoogleTest's TestParamInfo of the row; this header needs no GoogleTest, so that the explorers
// can share the rows without linking it).
inline constexpr auto row_name = []<class Info>(const Info& info) requires std::derived_from<decltype(info.param), NamedRow>
{
    return info.param.name;
};

} // namespace tappaloo::testing_support
