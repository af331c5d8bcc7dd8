// The answer box: length limit on every input path, Enter rule, alignment.
#include "MemoBox.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kvizomat {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The stored boxes are one text line high; the default margin would clip it.
    document()->setDocumentMargin(1);
    // Every way text arrives (typing, paste, drop, input method) ends up here,
    // so the limit holds whatever the pupil does.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceMaxLength(position, added); });
}

void MemoBox::setMaxLength(int length)
{
    maxLength_ = length < 0 ? 0 : length;
    enforceMaxLength(0, document()->characterCount());
}

Qt::Alignment MemoBox::alignment() const
{
    return document()->defaultTextOption().alignment();
}

void MemoBox::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !wantReturns_) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::enforceMaxLength(int position, int added)
{
    if (maxLength_ == 0 || trimming_)
        return;
    // characterCount() includes the document's final paragraph separator.
    const int length = document()->characterCount() - 1;
    int excess = length - maxLength_;
    if (excess <= 0)
        return;
    // Drop the end of what was just inserted, never what was there before.
    const int insertedEnd = std::min(position + added, length);
    int cutFrom = std::max(insertedEnd - excess, 0);
    // Never split a surrogate pair.
    const QString text = document()->toPlainText();
    if (cutFrom > 0 && cutFrom < text.size() && text[cutFrom].isLowSurrogate())
        --cutFrom;
    QTextCursor cursor(document());
    cursor.setPosition(cutFrom);
    cursor.setPosition(insertedEnd, QTextCursor::KeepAnchor);
    trimming_ = true;
    cursor.removeSelectedText();
    trimming_ = false;
}

}  // namespace kvizomat
