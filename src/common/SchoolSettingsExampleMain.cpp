// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the shipped example of the school's settings file (the build runs
// it; it is not installed): kvizomat-settings-example FILE.
#include "SchoolSettingsExample.h"

#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: kvizomat-settings-example FILE\n";
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(kvizomat::SchoolSettingsExample().toUtf8()) < 0 || !file.flush()) {
        QTextStream(stderr) << "kvizomat-settings-example: " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
