// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: the smallest Qt Widgets program whose window has the
// program's size and one control of each kind the program's window uses, and
// nothing else. No fonts chosen, no translations, no PDF library.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kvizomat floor"));
    window.setFixedSize(864, 645);

    auto* box = new QGroupBox(QStringLiteral("Naloge"), &window);
    box->setGeometry(8, 90, 848, 480);
    auto* label = new QLabel(QStringLiteral("4567"), box);
    label->setGeometry(10, 40, 80, 24);
    auto* line = new QLineEdit(&window);
    line->setGeometry(16, 30, 300, 24);
    auto* memo = new QPlainTextEdit(box);
    memo->setGeometry(10, 80, 120, 60);
    auto* button = new QPushButton(QStringLiteral("Začni"), &window);
    button->setGeometry(330, 28, 100, 28);

    window.show();
    return app.exec();
}
