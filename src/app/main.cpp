// Program entry: the application, its Slovenian platform texts, and the one
// main window.
#include "SlovenianTranslations.h"
#include "UserDialogs.h"
#include "uformaPDF.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The platform's own buttons and dialogs speak Slovenian.
    kvizomat::InstallSlovenianTranslations(app);

    // The form names Windows fonts; these are their closest metric twins here.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier"),
                               {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                QStringLiteral("DejaVu Sans Mono")});

    kvizomat::SystemClock clock;
    kvizomat::QtUserDialogs dialogs;
    kvizomat::TForm1::Services services;
    services.dialogs = &dialogs;
    services.clock = &clock;
    kvizomat::TForm1 Form1(std::move(services));
    dialogs.setParent(&Form1);

    // Centred on the screen.
    if (const QScreen* screen = Form1.screen())
        Form1.move(screen->availableGeometry().center() - Form1.rect().center());
    Form1.show();
    return app.exec();
}
