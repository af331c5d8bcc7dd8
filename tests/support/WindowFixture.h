// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with every outside service answered by the test: dialogs,
// clock and random source.
#pragma once

#include "support/DefaultLocale.h"
#include "uformaPDF.h"

#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace kvizomat::test {

class FakeDialogs final : public UserDialogs {
public:
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    std::optional<QString> AskSaveFileName(const SaveQuestion& question) override
    {
        questions.push_back(question);
        proposedNames.push_back(question.fileName);
        filters.push_back(question.filter);
        if (saveAnswers.empty())
            return std::nullopt;
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return std::make_optional(answer);
    }

    std::vector<QString> messages;
    std::vector<SaveQuestion> questions;
    std::vector<QString> proposedNames;
    std::vector<QString> filters;
    std::deque<QString> saveAnswers;  // the paths chosen in turn; nothing left: cancel
};

class FakeClock final : public Clock {
public:
    std::int64_t MonotonicMs() const override { return ms; }
    QDateTime LocalNow() const override { return now; }

    std::int64_t ms = 1'000'000;
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(10, 11, 12));
};

class WindowTest : public ::testing::Test {
protected:
    // "h:nn:ss" with ":" as the regional long time format.
    test::ScopedDefaultLocale locale_{test::PointLocale()};

    void SetUp() override { MakeForm(); }

    void MakeForm(DeviceWriter writer = {})
    {
        form.reset();
        TForm1::Services services;
        services.dialogs = &dialogs;
        services.clock = &clock;
        services.random = random ? std::move(random) : std::make_unique<MersenneRandom>(7u);
        services.writer = std::move(writer);
        services.school = school;
        services.prepareDropFolder = prepareDropFolder;
        form = std::make_unique<TForm1>(std::move(services));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    const TForm1::Controls& ui() const { return form->controls(); }

    void TypeName(const QString& name)
    {
        ui().txtImePriimek->setFocus();
        ui().txtImePriimek->setText(name);
    }
    void StartByClick(const QString& name)
    {
        TypeName(name);
        QTest::mouseClick(ui().btnStart, Qt::LeftButton);
    }
    void StartByEnter(const QString& name)
    {
        TypeName(name);
        QTest::keyClick(ui().txtImePriimek, Qt::Key_Return);
    }

    FakeDialogs dialogs;
    FakeClock clock;
    // The school's settings and the drop folder's check the next MakeForm()
    // gives the window; the check's default is the real one.
    SchoolSettings school;
    // The next MakeForm()'s random source; default: a fixed seed.
    std::unique_ptr<RandomSource> random;
    std::function<DropFolderReady(const QString&, const QString&)> prepareDropFolder;
    std::unique_ptr<TForm1> form;
};

}  // namespace kvizomat::test
