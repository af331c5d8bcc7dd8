// SPDX-License-Identifier: GPL-3.0-or-later
// Work done once, in the idle moment after the window's first paint, so that
// the sheet Start brings on screen finds everything it draws already loaded.
#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace kvizomat {

// Loads what Start's first paint of the sheet would otherwise load: the
// glyphs of the exercises' digits and signs in the fonts of `exerciseArea`'s
// labels, of the clock's first text and of the grading button, and the text
// pointer the answer boxes show.
void WarmUpForStart(const QWidget* exerciseArea, const QLabel* clock, const QPushButton* grade);

}  // namespace kvizomat
