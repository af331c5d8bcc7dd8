// SPDX-License-Identifier: GPL-3.0-or-later
// The look the form stores beyond what Designer shows: font heights in pixels
// (the fontPixelSize property), the Windows fonts it names with what stands in
// for them here, and positions inside a group box that count from its client
// area. Colours are in the form's palettes and need nothing here.
#pragma once

#include <QList>
#include <QPoint>

class QGroupBox;
class QWidget;

namespace kvizomat {

// Adds the stand-ins of the form's Windows fonts to the application's font
// substitutions, for text whose font names only the Windows family.
void InstallStoredFontSubstitutions();

// Gives every widget that stores a pixel height its stored font, asking for
// the metric twins of a Windows family ahead of the family itself.
void ApplyStoredFonts(const QList<QWidget*>& widgets);

// Where a group box's client area begins, relative to the box.
QPoint GroupBoxClientOrigin(const QGroupBox* box);

// Moves the children of `box` from their stored positions, which count from
// the box's client area, to the box's own.
void PlaceInClientArea(QGroupBox* box);

// The same for every group box under `root`.
void PlaceInClientAreas(QWidget* root);

}  // namespace kvizomat
