// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line answer box: a plain-text edit with an optional length limit
// and the choice whether Enter starts a new line. Tab always moves the focus on.
//
// The limit is on what an answer is made of, so that a number written in
// groups as pupils are taught ("1 041 123") fits wherever its digits do: a
// single blank after a digit, before another digit or at the end, is free.
// What the limit refuses is refused audibly, never swallowed in silence.
#pragma once

#include <QPlainTextEdit>

namespace kvizomat {

class TightLayout;

class AnswerBox : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(bool wantReturns READ wantReturns WRITE setWantReturns)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit AnswerBox(QWidget* parent = nullptr);

    // At most this many characters (UTF-16 units, line breaks included), not
    // counting the blanks between digit groups (CountedLength); 0 is no limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    bool wantReturns() const { return wantReturns_; }
    void setWantReturns(bool want) { wantReturns_ = want; }
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    // Lines the box shows whole at once, closer together than the font's own
    // spacing where its height needs it; further lines scroll behind a
    // visible scroll bar. 0: the font's spacing and no scroll bar.
    int visibleLines() const { return visibleLines_; }
    void setVisibleLines(int lines);

    // The length the limit counts.
    static int CountedLength(QStringView text);

signals:
    // Something typed or pasted did not fit and was left out.
    void inputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void EnforceMaxLength(int position, int added);
    void UpdateLineStep();

    int maxLength_ = 0;
    bool wantReturns_ = true;
    bool trimming_ = false;
    int visibleLines_ = 0;
    TightLayout* layout_ = nullptr;  // owned by the document
};

}  // namespace kvizomat

using kvizomat::AnswerBox;
