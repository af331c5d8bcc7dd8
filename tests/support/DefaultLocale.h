// SPDX-License-Identifier: GPL-3.0-or-later
// The regional settings a test runs under: the two decimal separators the
// report is written with, and a switch that puts the default back however
// the test ends.
#pragma once

#include <QLocale>

namespace kvizomat::test {

inline QLocale CommaLocale()
{
    return QLocale(QLocale::Slovenian, QLocale::Slovenia);
}
inline QLocale PointLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Switches the default locale for the lifetime of a test object, so that a
// failing test cannot leave the next one with the wrong separator. Made
// without a locale it only puts the default back, for code that switches it
// more than once.
class ScopedDefaultLocale {
public:
    ScopedDefaultLocale() = default;
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved_); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale saved_;
};

}  // namespace kvizomat::test
