// SPDX-License-Identifier: GPL-3.0-or-later
// Floors for the two interactions a pupil waits for, measured by
// kvizomat_interaction_probe on the real X server:
//
//   sheet   the program's own form (same size, same widgets, the exercise
//           area hidden), its controls given their stored fonts and colours
//           and sheet-like numbers before the window shows, which on Enter
//           released in the name box does nothing but show the hidden area;
//   dialog  a window of the same size with one line edit (so that, like any
//           window showing text, it has its fonts loaded before the key
//           arrives) that opens QFileDialog::getSaveFileName on Alt+Z.
#include "StoredLook.h"
#include "ui_ExerciseArea.h"
#include "ui_uformaPDF.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

class ShowOnEnter final : public QObject {
public:
    explicit ShowOnEnter(QWidget* area) : area_(area) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                area_->show();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* area_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool dialog = argc > 1 && std::strcmp(argv[1], "dialog") == 0;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kvizomat floor"));

    Ui::TForm1 form;
    Ui::ExerciseArea area;
    std::unique_ptr<ShowOnEnter> filter;
    if (dialog) {
        window.setFixedSize(864, 645);
        auto* line = new QLineEdit(&window);
        line->setGeometry(39, 25, 382, 31);
        line->setFocus();
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, [&window] {
            QFileDialog::getSaveFileName(&window, QString(), QStringLiteral("a.pdf"),
                                         QStringLiteral("Datoteka PDF (*.pdf)"), nullptr,
                                         QFileDialog::DontConfirmOverwrite);
        });
    } else {
        form.setupUi(&window);
        area.setupUi(form.groupBox);
        window.setFixedSize(864, 645);
        // The same text in the same fonts and colours as the sheet a pupil sees.
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets.prepend(&window);
        kvizomat::ApplyStoredLook(widgets);
        for (QLabel* label : form.groupBox->findChildren<QLabel*>())
            if (label->text().size() > 1 && label->text() != u"ostanek")
                label->setText(QStringLiteral("+ 57208"));
        filter = std::make_unique<ShowOnEnter>(form.groupBox);
        form.txtImePriimek->installEventFilter(filter.get());
        form.txtImePriimek->setFocus();
    }
    window.show();
    return app.exec();
}
