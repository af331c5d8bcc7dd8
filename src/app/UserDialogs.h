// SPDX-License-Identifier: GPL-3.0-or-later
// The message box and the save dialog behind one small interface, so tests
// can answer them.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kvizomat {

// What the save dialog asks: a name for the report in a folder.
struct SaveQuestion {
    QString folder;          // where it opens
    QString fileName;        // the proposed name, a plain file name
    QString filter;          // "Description|*.ext"
    bool onlyThere = false;  // the pupil only confirms the name, in that folder
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A modal box with the text and an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The save dialog. Returns the full path chosen, or nothing when the
    // pupil cancels. The pupil can save in it but never delete, rename or
    // create anything.
    virtual std::optional<QString> AskSaveFileName(const SaveQuestion& question) = 0;
};

class QtUserDialogs final : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& text) override;
    std::optional<QString> AskSaveFileName(const SaveQuestion& question) override;

private:
    // The folder is the school's: the pupil confirms or changes the name only.
    std::optional<QString> ConfirmNameInFolder(const SaveQuestion& question);

    QWidget* parent_;
};

}  // namespace kvizomat
