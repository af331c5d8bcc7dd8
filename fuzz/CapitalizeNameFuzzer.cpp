// SPDX-License-Identifier: GPL-3.0-or-later
// CapitalizeName on any text: same length, only ASCII letters touched, every
// word starts with a capital, and tidying twice changes nothing more.
#include "FuzzSupport.h"
#include "sheet/ExerciseSheet.h"

using namespace kvizomat;

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString name = fuzz::ConsumeText(data, 8192);
    const QString tidy = CapitalizeName(name);

    FUZZ_REQUIRE(tidy.size() == name.size(), "the length stays");
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsAsciiLetter(name[i])) {
            FUZZ_REQUIRE(tidy[i] == name[i], "only ASCII letters change");
            continue;
        }
        FUZZ_REQUIRE(tidy[i].toLower() == name[i].toLower(), "a letter keeps its identity");
        const bool startsWord = i == 0 || name[i - 1] == u' ';
        FUZZ_REQUIRE(startsWord ? tidy[i].isUpper() : tidy[i].isLower(),
                     "capital at a word's start, small letters elsewhere");
    }
    FUZZ_REQUIRE(CapitalizeName(tidy) == tidy, "tidying twice changes nothing");
    return 0;
}
