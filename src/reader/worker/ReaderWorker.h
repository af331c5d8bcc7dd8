// SPDX-License-Identifier: GPL-3.0-or-later
// The reader process's side (kvizomat-bralec, ReaderMain.cpp): it applies
// the limits it can set itself, then answers one request after another
// (ReaderWire.h) until the overview closes its end.
#pragma once

#include "ReaderLimits.h"

#include <QByteArray>

#include <functional>

namespace kvizomat::reader {

// Answers on the file descriptor (a socket, or on Windows a pipe) until it is
// closed. beforeListing is FindReports' own (the tests stall a listing with
// it). Returns the exit status.
int ServeReader(int fd, const ReaderLimits& limits, const std::function<void(const QByteArray&)>& beforeListing = {});

}  // namespace kvizomat::reader
