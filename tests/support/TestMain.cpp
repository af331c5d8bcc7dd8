// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: a QApplication (offscreen unless a platform is named) so
// that both core and window tests can run in one kind of binary. On Windows
// the tests use Windows' own platform: Qt's offscreen one has no fonts there,
// and Wine, which runs them here, hands no QT_ variable to a program.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
