// SPDX-License-Identifier: GPL-3.0-or-later
#include "WarmUps.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace kvizomat {

namespace {

// The answer boxes show the text cursor under the mouse pointer. The platform
// loads a pointer shape (theme files, the image sent to the display) the first
// time a window asks for it and keeps it for the rest of the run; asked for by
// a window that is never shown, it is ready when the sheet appears under the
// pointer at Start.
void LoadTextPointer()
{
    QWindow unseen;
    unseen.create();
    unseen.setCursor(Qt::IBeamCursor);
}

// Text is drawn from a glyph cache that each font fills as it first draws a
// character. Drawing what Start brings on screen once off screen, at each of
// the quarter-pixel offsets a glyph is cached for, fills it before Start
// instead of during the sheet's first paint.
void DrawGlyphsAhead(const QList<QPair<QFont, QString>>& texts)
{
    QImage scratch(16, 16, QImage::Format_RGB32);
    QPainter painter(&scratch);
    for (const auto& [font, text] : texts) {
        painter.setFont(font);
        for (const qreal offset : {0.0, 0.25, 0.5, 0.75})
            painter.drawText(QPointF(offset, 12), text);
    }
}

}  // namespace

void WarmUpForStart(const QWidget* exerciseArea, const QLabel* clock, const QPushButton* grade)
{
    const QString digits = QStringLiteral("0123456789+-x:= ");
    QList<QPair<QFont, QString>> texts = {
        {clock->font(), QStringLiteral("0:")},  // the clock starts at zero
        {grade->font(), grade->text()},
    };
    for (const QLabel* label : exerciseArea->findChildren<QLabel*>()) {
        const auto sameFont = [label](const auto& text) { return text.first == label->font(); };
        if (std::none_of(texts.cbegin() + 2, texts.cend(), sameFont))
            texts.append({label->font(), digits + label->text()});
    }
    DrawGlyphsAhead(texts);
    LoadTextPointer();
}

}  // namespace kvizomat
