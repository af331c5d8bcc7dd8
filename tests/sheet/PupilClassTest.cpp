// SPDX-License-Identifier: GPL-3.0-or-later
// The class at the end of a pupil's name.
#include "sheet/PupilClass.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

TEST(ClassFromName, ANumberAPointAndALetterAtTheEnd)
{
    const struct {
        const char* name;
        const char* className;
    } cases[] = {
        {"Ana Novak 5.a", "5.a"},     {"Ana Novak 5a", "5.a"},     {"Ana Novak 5. a", "5.a"},
        {"Ana Novak 5 a", "5.a"},     {"Ana Novak 5.A", "5.a"},    {"Žan Čeh 9.č", "9.č"},
        {"Ana Novak 10.b ", "10.b"},  {"5.a", "5.a"},
        // Not a class: no letter, no number, a letter glued to the surname,
        // a number too long for a school year, a class in the middle.
        {"Ana Novak 5", ""},          {"Ana Novak a", ""},         {"Ana Novak5a", ""},
        {"Ana Novak 2026a", ""},      {"Ana 5.a Novak", ""},       {"Ana Novak 5.ab", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassFromName(QString::fromUtf8(c.name)), QString::fromUtf8(c.className)) << c.name;
}

}  // namespace
}  // namespace kvizomat
