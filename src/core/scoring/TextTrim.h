// Trimming as the answer boxes are read: spaces and control characters (every
// character up to U+0020) go at both ends.
#pragma once

#include <QStringView>

namespace kvizomat {

inline QStringView TrimSpacesAndControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace kvizomat
