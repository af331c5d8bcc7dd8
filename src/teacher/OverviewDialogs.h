// SPDX-License-Identifier: GPL-3.0-or-later
// What the overview window asks the teacher and hands to the desktop: a
// folder to read, a file for the CSV, the one message box for a failure, and
// a report opened in the desktop's PDF viewer; what it keeps of the teacher's
// choices from one start to the next, where the teacher's documents are, and
// the clock. Tests replace them all.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace kvizomat::teacher {

class OverviewDialogs {
public:
    virtual ~OverviewDialogs() = default;
    // An empty text when the teacher cancels.
    virtual QString ChooseFolder(QWidget* parent, const QString& startFolder) = 0;
    virtual QString ChooseCsvFile(QWidget* parent, const QString& proposed) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // False when the desktop has nothing to open it with.
    virtual bool OpenReport(const QString& path) = 0;
    virtual QString ChoosePdfFile(QWidget* parent, const QString& proposed) = 0;
    // Whether this build can print at all.
    virtual bool CanPrint() const = 0;
    // Asks for a printer and, unless the teacher cancels, paints the pages
    // on it; false when printing failed.
    using PaintPages = std::function<bool(QPagedPaintDevice& device)>;
    virtual bool Print(QWidget* parent, const PaintPages& paint) = 0;

    // The teacher's own choices, kept for the next start: an invalid value
    // when nothing was kept under the key.
    virtual QVariant Remembered(const QString& key) const = 0;
    virtual void Remember(const QString& key, const QVariant& value) = 0;
    // The teacher's documents folder (which may not exist yet).
    virtual QString DocumentsFolder() const = 0;
    virtual QDateTime Now() const = 0;
    // The class list's file; an empty text when the teacher cancels.
    virtual QString ChooseClassListFile(QWidget* parent, const QString& startFolder) = 0;
    // Where the grades for the online classroom go, and whether they are the
    // grades (true) or the percentages (false); nothing when cancelled.
    struct GradesFile {
        QString path;
        bool grades = false;
    };
    virtual std::optional<GradesFile> ChooseGradesFile(QWidget* parent, const QString& proposed) = 0;
};

class QtOverviewDialogs final : public OverviewDialogs {
public:
    QString ChooseFolder(QWidget* parent, const QString& startFolder) override;
    QString ChooseCsvFile(QWidget* parent, const QString& proposed) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool OpenReport(const QString& path) override;
    QString ChoosePdfFile(QWidget* parent, const QString& proposed) override;
    bool CanPrint() const override;
    bool Print(QWidget* parent, const PaintPages& paint) override;
    QVariant Remembered(const QString& key) const override;
    void Remember(const QString& key, const QVariant& value) override;
    QString DocumentsFolder() const override;
    QDateTime Now() const override;
    QString ChooseClassListFile(QWidget* parent, const QString& startFolder) override;
    std::optional<GradesFile> ChooseGradesFile(QWidget* parent, const QString& proposed) override;
};

}  // namespace kvizomat::teacher
