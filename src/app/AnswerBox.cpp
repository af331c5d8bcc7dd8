// SPDX-License-Identifier: GPL-3.0-or-later
// The answer box: length limit on every input path, Enter rule, alignment.
#include "AnswerBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kvizomat {

// The plain-text layout places each block below the last by the block's
// bounding height; every view computation (painting, scrolling, clicks, the
// cursor) goes through it. Shortening each line's share to a step draws the
// lines closer together; a line's own drawing is untouched, so the empty part
// under one line's digits merely overlaps the empty top of the next.
class TightLayout final : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void setLineStep(qreal step)
    {
        if (step == step_)
            return;
        step_ = step;
        requestUpdate();
        emit documentSizeChanged(documentSize());
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        if (step_ <= 0 || !layout || !block.isVisible())
            return rect;
        for (int i = 0; i < layout->lineCount(); ++i)
            rect.setHeight(rect.height() - std::max<qreal>(0, layout->lineAt(i).height() - step_));
        return rect;
    }

private:
    qreal step_ = 0;
};

namespace {

// The height the plain-text layout gives one line of this font.
qreal NaturalLineHeight(const QFont& font)
{
    QTextLayout layout(QStringLiteral("0"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    qreal height = line.height();
    if (line.leading() < 0)
        height += std::ceil(line.leading());
    return height;
}

}  // namespace

AnswerBox::AnswerBox(QWidget* parent) : QPlainTextEdit(parent)
{
    auto* text = new QTextDocument(this);
    layout_ = new TightLayout(text);
    text->setDocumentLayout(layout_);
    setDocument(text);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The stored boxes are one text line high; the default margin would clip it.
    document()->setDocumentMargin(1);
    // Every way text arrives (typing, paste, drop, input method) ends up here,
    // so the limit holds whatever the pupil does.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { EnforceMaxLength(position, added); });
}

void AnswerBox::setMaxLength(int length)
{
    maxLength_ = length < 0 ? 0 : length;
    EnforceMaxLength(0, document()->characterCount());
}

Qt::Alignment AnswerBox::alignment() const
{
    return document()->defaultTextOption().alignment();
}

void AnswerBox::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

void AnswerBox::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !wantReturns_) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void AnswerBox::setVisibleLines(int lines)
{
    visibleLines_ = std::max(lines, 0);
    setVerticalScrollBarPolicy(visibleLines_ > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateLineStep();
}

void AnswerBox::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    UpdateLineStep();
}

void AnswerBox::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateLineStep();
}

// The last of the lines keeps its full height, so its digits and the cursor
// stay inside the box; the lines above share what is left.
void AnswerBox::UpdateLineStep()
{
    qreal step = 0;
    if (visibleLines_ > 1) {
        const qreal natural = NaturalLineHeight(font());
        const qreal room = viewport()->height() - 2 * document()->documentMargin() - natural;
        step = std::min(natural, std::floor(room / (visibleLines_ - 1)));
    }
    layout_->setLineStep(step);
}

int AnswerBox::CountedLength(QStringView text)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    int counted = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool groupBlank = text[i] == u' ' && i > 0 && isDigit(text[i - 1])
                                && (i + 1 == text.size() || isDigit(text[i + 1]));
        if (!groupBlank)
            ++counted;
    }
    return counted;
}

void AnswerBox::EnforceMaxLength(int position, int added)
{
    if (maxLength_ == 0 || trimming_)
        return;
    // toPlainText() leaves out the document's final paragraph separator.
    const QString text = document()->toPlainText();
    if (CountedLength(text) <= maxLength_)
        return;
    // Drop the end of what was just inserted, never what was there before:
    // keep the longest start of it that fits.
    const int insertedEnd = std::min<int>(position + added, static_cast<int>(text.size()));
    const auto fits = [&](int keep) {
        const QString kept = text.left(position + keep) + text.mid(insertedEnd);
        return CountedLength(kept) <= maxLength_;
    };
    int low = 0;
    int high = std::max(insertedEnd - position, 0);
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    int cutFrom = position + low;
    // Never split a surrogate pair.
    if (cutFrom > 0 && cutFrom < text.size() && text[cutFrom].isLowSurrogate())
        --cutFrom;
    QTextCursor cursor(document());
    cursor.setPosition(cutFrom);
    cursor.setPosition(insertedEnd, QTextCursor::KeepAnchor);
    trimming_ = true;
    cursor.removeSelectedText();
    trimming_ = false;
    // A pupil may not see that a key did nothing; every pupil hears it.
    QApplication::beep();
    emit inputRefused();
}

}  // namespace kvizomat
