// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file as the programs save one, for the callers that take it all
// at once: its name, the durable write and the errors in the pupil's words.
#pragma once

#include "files/DurableWrite.h"
#include "files/FileErrors.h"
#include "files/FileNames.h"
