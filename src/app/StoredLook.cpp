// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredLook.h"

#include <QFont>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVariant>
#include <QWidget>

#include <span>

namespace kvizomat {

namespace {

// The Windows fonts the form names. Their metric twins come first, ahead of
// the Windows family itself, so that a machine's font aliases (which may map
// "Courier" to any of several PostScript clones) do not change the look, and
// Microsoft's own fonts, where a machine has them besides, do not either:
// the twins are what the program is laid out with and what its package
// installs. On Windows the twins are absent and the family or its closest
// Windows relative is found in their place. The fallbacks are the last resort
// when none of these is installed.
struct StoredFont {
    QString family;
    QStringList twins;      // asked for ahead of the family
    QStringList fallbacks;  // after it
};

std::span<const StoredFont> StoredFonts()
{
    static const StoredFont fonts[] = {
        {QStringLiteral("MS Sans Serif"),
         {},
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")}, {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Courier"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")},
         {QStringLiteral("DejaVu Sans Mono")}},
    };
    return fonts;
}

QStringList StoredFontFamilies(const QString& family)
{
    for (const StoredFont& font : StoredFonts())
        if (font.family == family)
            return font.twins + QStringList{family};
    return {family};
}

}  // namespace

void InstallStoredFontSubstitutions()
{
    for (const StoredFont& font : StoredFonts())
        QFont::insertSubstitutions(font.family, font.twins + font.fallbacks);
}

void ApplyStoredFonts(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets) {
        const QVariant pixels = w->property("fontPixelSize");
        if (pixels.isValid()) {
            QFont f = w->font();
            f.setFamilies(StoredFontFamilies(f.family()));
            f.setPixelSize(pixels.toInt());
            w->setFont(f);
        }
    }
}

QPoint GroupBoxClientOrigin(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    return box->style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box)
        .topLeft();
}

void PlaceInClientArea(QGroupBox* box)
{
    const QPoint origin = GroupBoxClientOrigin(box);
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->pos() + origin);
}

void PlaceInClientAreas(QWidget* root)
{
    for (QGroupBox* box : root->findChildren<QGroupBox*>())
        PlaceInClientArea(box);
}

}  // namespace kvizomat
