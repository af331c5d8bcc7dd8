// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-bralec as it behaves on a network share that stopped answering: a
// folder named "visi" is listed only once the FIFO "cev" in it has had a
// writer come and go, so its listing waits in the kernel, as a listing of a
// hung share does. The test holds the FIFO's writing end open while it
// cancels or closes the overview; once the worker waits, the FIFO has a
// reader, which is how the test knows. Otherwise the worker is the real one.
#include "reader/worker/ReaderWorker.h"

#include <QFileInfo>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

void StallOnHungFolder(const QByteArray& folder)
{
    if (QFileInfo(QFile::decodeName(folder)).fileName() != QStringLiteral("visi"))
        return;
    const int fd = ::open((folder + "/cev").constData(), O_RDONLY);
    if (fd < 0)
        return;
    char byte = 0;
    while (::read(fd, &byte, 1) > 0) {
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    kvizomat::reader::ReaderLimits limits;
    limits.memoryBytes = std::strtoll(argv[1], nullptr, 10);
    limits.cpuSeconds = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    return kvizomat::reader::ServeReader(STDIN_FILENO, limits, &StallOnHungFolder);
}
