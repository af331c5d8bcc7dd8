// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-bralec MEMORY_BYTES CPU_SECONDS: the worker kvizomat-pregled
// starts to read PDF files under limits. It answers on standard input, which
// is a socket to the overview; it is not meant to be run by hand.
#include "ReaderWorker.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        static const char usage[] = "kvizomat-bralec: ta program zažene kvizomat-pregled\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, usage, std::strlen(usage));
        return 2;
    }
    kvizomat::reader::ReaderLimits limits;
    limits.memoryBytes = std::strtoll(argv[1], nullptr, 10);
    limits.cpuSeconds = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    if (limits.memoryBytes <= 0 || limits.cpuSeconds <= 0)
        return 2;
    return kvizomat::reader::ServeReader(STDIN_FILENO, limits);
}
