// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredLook.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <optional>
#include <span>

namespace kvizomat {

using namespace Qt::Literals::StringLiterals;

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

// The look as the form has always stored it: its fonts by family and height
// in pixels, its colours by name. Text colours hold for text, window text and
// button text alike, and in every state: a disabled name box stays purple.
struct FontSetting {
    QLatin1StringView family;  // empty: inherited
    int pixels = 0;
};

enum class Reach {
    Itself,       // the widget, and what inherits from it
    ItsControls,  // each control placed directly in it
};

// What text stands on. A text colour of ours on a ground of the desktop
// theme's is unreadable under a dark theme (blue on a near-black box), so
// the window that sets its own background sets every ground its text is
// drawn on with it, and the selection's two colours as a pair.
struct Grounds {
    QRgb window;           // the window and its labels
    QRgb base;             // the answer and name boxes
    QRgb button;           // the buttons
    QRgb highlight;        // selected text's ground
    QRgb highlightedText;  // selected text
};

struct LookSetting {
    QLatin1StringView widget;  // its name in the forms
    Reach reach;
    FontSetting font;
    std::optional<QRgb> text;        // none: inherited
    std::optional<Grounds> grounds;  // none: inherited
};

constexpr QRgb kWindowText = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kPurple = qRgb(128, 0, 128);
constexpr QRgb kGray = qRgb(128, 128, 128);
constexpr Grounds kStoredGrounds = {
    .window = qRgb(255, 255, 202),  // pale yellow
    .base = qRgb(255, 255, 255),    // the boxes white
    .button = qRgb(240, 240, 240),  // the buttons' face
    .highlight = qRgb(0, 120, 215),
    .highlightedText = qRgb(255, 255, 255),
};

constexpr LookSetting kStoredLook[] = {
    {"Form1"_L1, Reach::Itself, {"MS Sans Serif"_L1, 11}, kWindowText, kStoredGrounds},
    // The name area in purple, its Start button blue and its clock grey.
    {"GroupBox2"_L1, Reach::Itself, {"Arial"_L1, 20}, kPurple, {}},
    {"btnStart"_L1, Reach::Itself, {}, kBlue, {}},
    {"lblTime"_L1, Reach::Itself, {}, kGray, {}},
    // The exercise area in blue: its caption in Arial, the exercises in
    // Courier, the word "ostanek" a little smaller.
    {"groupBox"_L1, Reach::Itself, {"Arial"_L1, 20}, kBlue, {}},
    {"groupBox"_L1, Reach::ItsControls, {"Courier"_L1, 21}, {}, {}},
    {"Label11"_L1, Reach::Itself, {"Courier"_L1, 19}, {}, {}},
    {"Label17"_L1, Reach::Itself, {"Courier"_L1, 19}, {}, {}},
    // The button bar in blue. The bar keeps the window's font, which decides
    // where its client area begins; its buttons have their own.
    {"GroupBox3"_L1, Reach::Itself, {}, kBlue, {}},
    {"GroupBox3"_L1, Reach::ItsControls, {"Arial"_L1, 20}, {}, {}},
};

// What the table stores for one widget: what its parent stores for its
// controls, overruled by what it stores for the widget itself.
LookSetting StoredLookOf(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    LookSetting look{};
    for (const Reach reach : {Reach::ItsControls, Reach::Itself}) {
        const QWidget* named = reach == Reach::Itself ? w : parent;
        if (!named)
            continue;
        for (const LookSetting& row : kStoredLook) {
            if (row.reach != reach || named->objectName() != row.widget)
                continue;
            if (!row.font.family.isEmpty())
                look.font = row.font;
            if (row.text)
                look.text = row.text;
            if (row.grounds)
                look.grounds = row.grounds;
        }
    }
    return look;
}

}  // namespace

void InstallStoredFontSubstitutions()
{
    for (const StoredFont& font : StoredFonts())
        QFont::insertSubstitutions(font.family, font.twins + font.fallbacks);
}

void ApplyStoredLook(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets) {
        const LookSetting look = StoredLookOf(w);
        if (look.text || look.grounds) {
            // Only the roles set here are the widget's own; the rest it
            // inherits, and its controls inherit these.
            QPalette palette;
            if (look.text)
                for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    palette.setColor(role, QColor(*look.text));
            if (look.grounds) {
                const Grounds& g = *look.grounds;
                palette.setColor(QPalette::Window, QColor(g.window));
                palette.setColor(QPalette::Base, QColor(g.base));
                palette.setColor(QPalette::Button, QColor(g.button));
                palette.setColor(QPalette::Highlight, QColor(g.highlight));
                palette.setColor(QPalette::HighlightedText, QColor(g.highlightedText));
            }
            w->setPalette(palette);
        }
        if (!look.font.family.isEmpty()) {
            QFont font;
            font.setFamilies(StoredFontFamilies(QString(look.font.family)));
            font.setPixelSize(look.font.pixels);
            w->setFont(font);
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
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box).topLeft();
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
