// SPDX-License-Identifier: GPL-3.0-or-later
// The message box and the save dialog behind one small interface, so tests
// can answer them.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kvizomat {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A modal box with the text and an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The save dialog, proposing a file name; filter is "Description|*.ext".
    // Returns the full path chosen, or nothing when the pupil cancels.
    // The pupil can save in it but never delete, rename or create anything.
    virtual std::optional<QString> AskSaveFileName(const QString& proposedName,
                                                   const QString& filter) = 0;
};

class QtUserDialogs final : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& text) override;
    std::optional<QString> AskSaveFileName(const QString& proposedName,
                                           const QString& filter) override;

private:
    QWidget* parent_;
    // Where the pupil last confirmed a name in this run; the next dialog opens
    // there, also after that name was refused or could not be written.
    QString lastFolder_;
};

}  // namespace kvizomat
