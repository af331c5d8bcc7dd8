// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat_make_class FOLDER [COUNT]: a folder of real reports to look at the
// class overview with; the real-desktop test and the README's picture use 25.
#include "ClassFolder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvizomat_make_class FOLDER [COUNT]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 25;
    return kvizomat::test::WriteClassFolder(QString::fromLocal8Bit(argv[1]), count) ? 0 : 1;
}
