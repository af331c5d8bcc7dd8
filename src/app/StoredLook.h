// SPDX-License-Identifier: GPL-3.0-or-later
// The window's stored look, kept out of its forms: the colours and fonts of
// the window and its areas in one table (StoredLook.cpp), the Windows fonts
// that table names with what stands in for them here, and positions inside a
// group box that count from its client area. The forms keep geometry, names
// and texts.
#pragma once

#include <QList>
#include <QPoint>

class QGroupBox;
class QWidget;

namespace kvizomat {

// Adds the stand-ins of the form's Windows fonts to the application's font
// substitutions, for text whose font names only the Windows family.
void InstallStoredFontSubstitutions();

// Gives each of `widgets` the colours and font the table stores for it, or
// for the controls of its parent, asking for the metric twins of a Windows
// family ahead of the family itself. What a widget does not get here it
// inherits from its parent. Controls built later (the exercise area) get
// theirs when they are passed in; the colours of their area reach them anyway.
void ApplyStoredLook(const QList<QWidget*>& widgets);

// Where a group box's client area begins, relative to the box.
QPoint GroupBoxClientOrigin(const QGroupBox* box);

// Moves the children of `box` from their stored positions, which count from
// the box's client area, to the box's own.
void PlaceInClientArea(QGroupBox* box);

// The same for every group box under `root`.
void PlaceInClientAreas(QWidget* root);

}  // namespace kvizomat
