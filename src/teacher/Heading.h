// SPDX-License-Identifier: GPL-3.0-or-later
// The bold heading over each part of the overview's windows, the buddy of the
// widget it names, so its Alt letter moves there and a screen reader says it.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace kvizomat::teacher {

inline QLabel* Heading(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace kvizomat::teacher
