// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat_make_slow_pdf FILE: a small PDF whose one page takes hours to
// read, for the real-desktop test that closes the overview while it is read.
#include "HostilePdf.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvizomat_make_slow_pdf FILE\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    const QByteArray pdf = kvizomat::test::XObjectFanOut();
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() ? 0 : 1;
}
