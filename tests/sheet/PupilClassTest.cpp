// SPDX-License-Identifier: GPL-3.0-or-later
// The class at the end of a pupil's name, and a folder named as a class.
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
        {"Ana Novak 5.a", "5.a"},
        {"Ana Novak 5a", "5.a"},
        {"Ana Novak 5. a", "5.a"},
        {"Ana Novak 5 a", "5.a"},
        {"Ana Novak 5.A", "5.a"},
        {"Žan Čeh 9.č", "9.č"},
        {"Ana Novak 10.b ", "10.b"},
        {"5.a", "5.a"},
        // Not a class: no letter, no number, a letter glued to the surname,
        // a number too long for a school year, a class in the middle.
        {"Ana Novak 5", ""},
        {"Ana Novak a", ""},
        {"Ana Novak5a", ""},
        {"Ana Novak 2026a", ""},
        {"Ana 5.a Novak", ""},
        {"Ana Novak 5.ab", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassFromName(QString::fromUtf8(c.name)), QString::fromUtf8(c.className)) << c.name;
}

TEST(ClassFromName, TheNameWithoutIt)
{
    const struct {
        const char* name;
        const char* without;
    } cases[] = {
        {"Ana Novak 5.a", "Ana Novak"},
        {" Ana  Novak 5 a ", "Ana  Novak"},
        {"Ana Novak5a", "Ana Novak5a"},
        {"Ana Novak", "Ana Novak"},
        {"5.a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameWithoutClass(QString::fromUtf8(c.name)), QString::fromUtf8(c.without)) << c.name;
}

// A folder counts only when its whole name is a class.
TEST(ClassFromFolder, TheWholeNameIsAClass)
{
    const struct {
        const char* folder;
        const char* className;
    } cases[] = {
        {"5b", "5.b"},    {"5.b", "5.b"}, {"5. b", "5.b"}, {"5.B", "5.b"}, {"10.č", "10.č"}, {"Ana 5b", ""},
        {"5b stari", ""}, {"arhiv", ""},  {"5", ""},       {"2026a", ""},  {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassFromFolder(QString::fromUtf8(c.folder)), QString::fromUtf8(c.className)) << c.folder;
}

}  // namespace
}  // namespace kvizomat
