// SPDX-License-Identifier: GPL-3.0-or-later
// Installing Qt's Slovenian catalogue, bridging the contexts Qt 6 renamed.
#include "SlovenianTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kvizomat {

namespace {

// The Slovenian catalogue still files some texts under the classes that asked
// for them before Qt 6: the standard button texts ("Cancel", "OK", ...) under
// QDialogButtonBox, where Qt 6 asks under QPlatformTheme, and the file kinds
// of the save dialog's list ("Folder", "Drive", ...) under QFileDialog, where
// Qt 6 asks under QAbstractFileIconProvider.
struct RenamedContext {
    const char* now;
    const char* before;
};
constexpr RenamedContext kRenamedContexts[] = {
    {"QPlatformTheme", "QDialogButtonBox"},
    {"QAbstractFileIconProvider", "QFileDialog"},
};

// What the save dialog tells a screen reader, which the catalogue lacks.
struct OwnText {
    const char* context;
    const char* source;
    const char* slovenian;
};
constexpr OwnText kOwnTexts[] = {
    {"QFileDialog", "Files", "Datoteke"},
    {"QFileDialog", "Sidebar", "Stranska vrstica"},
    {"QFileDialog", "List of places and bookmarks", "Seznam mest in zaznamkov"},
};

class QtCatalogue final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty() || !context || !sourceText)
            return text;
        for (const RenamedContext& renamed : kRenamedContexts)
            if (qstrcmp(context, renamed.now) == 0)
                return QTranslator::translate(renamed.before, sourceText, disambiguation, n);
        for (const OwnText& own : kOwnTexts)
            if (qstrcmp(context, own.context) == 0 && qstrcmp(sourceText, own.source) == 0)
                return QString::fromUtf8(own.slovenian);
        return text;
    }
};

}  // namespace

bool InstallSlovenianTranslations(QCoreApplication& app)
{
    auto* catalogue = new QtCatalogue(&app);
    if (!catalogue->load(QLocale(QLocale::Slovenian), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue);
}

}  // namespace kvizomat
