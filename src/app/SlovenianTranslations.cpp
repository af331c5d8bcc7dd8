// Installing Qt's Slovenian catalogue, bridging the contexts Qt 6 renamed.
#include "SlovenianTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kvizomat {

namespace {

// The Slovenian catalogue still files the standard button texts ("Cancel",
// "OK", ...) under QDialogButtonBox, where Qt 6 asks for them under
// QPlatformTheme. This looks them up under the old name as well.
class QtCatalogue final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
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
