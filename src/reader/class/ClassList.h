// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's class list and who on it has not handed in. The list is a
// text file with one pupil a line as the pupil types the name ("Ana Novak
// 5.a"), or a CSV with a header row whose columns are found by their names in
// Slovenian or English, as an online classroom's participants list comes.
#pragma once

#include "reader/page/ReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvizomat::reader {

// A list is the teacher's own file, but it is read with a bound all the same.
inline constexpr qint64 kClassListMaxBytes = 1024 * 1024;

struct ClassListPupil {
    QString name;       // "Ana Novak"
    QString className;  // "5.a"; empty when the list gives none
    QString email;
    QString username;
    int line = 0;  // in the file, from 1
};

struct ClassList {
    std::vector<ClassListPupil> pupils;
    // Lines that gave no pupil, or the same pupil again: "vrstica 4: ni imena".
    QStringList problems;
};

// A list, or why the file is none.
struct ClassListReading {
    std::optional<ClassList> list;
    QString error;
};

ClassListReading ParseClassList(const QByteArray& bytes);
ClassListReading ReadClassListFile(const QString& path);

// Whether a report is by the pupil on the list, by the overview's rule for
// one pupil (PupilKey): a side that names no class matches any class.
bool IsPupil(const ClassListPupil& pupil, const ReportRecord& record);

struct HandIn {
    std::vector<ClassListPupil> missing;  // on the list, without a report, in list order
    std::vector<bool> onList;             // for each record
};

HandIn CheckHandIn(const ClassList& list, const std::vector<ReportRecord>& records);

// "Ana Novak 5.a": a pupil of the list as the overview names one.
QString ListedName(const ClassListPupil& pupil);

}  // namespace kvizomat::reader
