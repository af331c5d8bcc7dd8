// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window's texts can be read: each text colour a visible widget
// draws with, against the ground it draws it on, as the widget's palette
// gives them, and the contrast between the two as WCAG measures it. And a
// dark desktop theme's palette, as Adwaita's dark variant sets it, to put
// the window under.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <vector>

namespace kvizomat::test {

// Lists the text and background colours a window's widgets draw with and measures the contrast of
// such a pair. TextsOnGrounds walks the widget tree and picks palette roles by widget type, asking
// GroupOf for the enabled or disabled colours and GroundOf for what lies behind a widget that
// paints no background of its own. The colours come from palettes, not from rendered pixels.
// ContrastRatio then judges a pair, and ScopedDarkTheme puts the application under the dark
// palette built here for as long as a test needs it.
inline QPalette DarkThemePalette()
{
    QPalette p;
    // Inactive gets the active colour, so a window without the focus looks the same as one with
    // it.
    const auto set = [&p](QPalette::ColorRole role, QColor active, QColor disabled) {
        p.setColor(QPalette::Active, role, active);
        p.setColor(QPalette::Inactive, role, active);
        p.setColor(QPalette::Disabled, role, disabled);
    };
    const QColor light(238, 238, 236);
    const QColor faint(145, 145, 145);
    set(QPalette::Window, QColor(53, 53, 53), QColor(53, 53, 53));
    set(QPalette::WindowText, light, faint);
    set(QPalette::Base, QColor(45, 45, 45), QColor(53, 53, 53));
    set(QPalette::AlternateBase, QColor(60, 60, 60), QColor(60, 60, 60));
    set(QPalette::Text, light, faint);
    set(QPalette::PlaceholderText, faint, faint);
    set(QPalette::Button, QColor(60, 60, 60), QColor(53, 53, 53));
    set(QPalette::ButtonText, light, faint);
    set(QPalette::BrightText, Qt::white, Qt::white);
    set(QPalette::Highlight, QColor(21, 83, 158), QColor(60, 60, 60));
    set(QPalette::HighlightedText, Qt::white, faint);
    set(QPalette::ToolTipBase, QColor(30, 30, 30), QColor(30, 30, 30));
    set(QPalette::ToolTipText, light, faint);
    set(QPalette::Light, QColor(90, 90, 90), QColor(90, 90, 90));
    set(QPalette::Midlight, QColor(75, 75, 75), QColor(75, 75, 75));
    set(QPalette::Mid, QColor(40, 40, 40), QColor(40, 40, 40));
    set(QPalette::Dark, QColor(30, 30, 30), QColor(30, 30, 30));
    set(QPalette::Shadow, QColor(20, 20, 20), QColor(20, 20, 20));
    set(QPalette::Link, QColor(53, 132, 228), QColor(53, 132, 228));
    return p;
}

// The application under the dark theme while it lives.
class ScopedDarkTheme {
public:
    // The initialiser list runs before the body, so before_ holds the palette from before the
    // switch.
    ScopedDarkTheme() : before_(QApplication::palette()) { QApplication::setPalette(DarkThemePalette()); }
    ~ScopedDarkTheme() { QApplication::setPalette(before_); }
    // A copy would put the old palette back a second time, possibly while another theme is in
    // force.
    ScopedDarkTheme(const ScopedDarkTheme&) = delete;
    ScopedDarkTheme& operator=(const ScopedDarkTheme&) = delete;

private:
    QPalette before_;
};

// Runs from 0 for black to 1 for white. The three weights add up to 1, with green counting most;
// alpha is ignored.
inline double RelativeLuminance(const QColor& colour)
{
    // Undoes the sRGB encoding of a channel between 0 and 1: a short straight part near black, a
    // power curve above it. The grey 53 is 0.208 encoded and about 0.036 linear.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// 1 for the same colour, 21 for black on white.
inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The larger luminance goes on top, so the order of the arguments does not matter. The 0.05
    // keeps the divisor above zero for black. The dark theme's light text on its window colour
    // gives about 0.904 / 0.086, or 10.6.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Holds resolved colours rather than roles, so a pair stays valid after the palette changes.
struct TextOnGround {
    QString where;  // the widget's name and what it draws
    QColor text;
    QColor ground;
};

// A widget also counts as disabled when an ancestor is. Inactive is not used, so the result does
// not depend on which window has the focus.
inline QPalette::ColorGroup GroupOf(const QWidget* w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

// What shows behind a widget that does not fill its background: the nearest
// ancestor that does (a window always does).
inline QColor GroundOf(const QWidget* w)
{
    // The search starts at the widget itself. The colour comes from the palette and state of the
    // widget that fills, so a disabled label on an enabled panel gets the panel's enabled ground.
    for (const QWidget* v = w; v; v = v->parentWidget())
        if (v->isWindow() || v->autoFillBackground())
            return v->palette().color(GroupOf(v), v->backgroundRole());
    // A widget without a parent is a window, so the loop falls through only for a null w.
    return {};
}

// Every text colour on its ground in the visible widgets of `window`.
inline std::vector<TextOnGround> TextsOnGrounds(const QWidget* window)
{
    std::vector<TextOnGround> pairs;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns descendants only, so the window itself is added by hand. The cast
    // merely fits the list's element type; the loop reads through const pointers.
    widgets.prepend(const_cast<QWidget*>(window));
    for (const QWidget* w : widgets) {
        // Visibility is judged relative to window, so its children count even before it is shown,
        // while those on a hidden page are left out.
        if (!w->isVisibleTo(window) || w->size().isEmpty())
            continue;
        const QPalette& p = w->palette();
        const QPalette::ColorGroup g = GroupOf(w);
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        const auto add = [&](const char* what, QPalette::ColorRole text, QColor ground) {
            pairs.push_back({name + QStringLiteral(": ") + QString::fromLatin1(what), p.color(g, text), ground});
        };
        // For widgets that paint their own background: both colours come from the same palette and
        // group.
        const auto addOwn = [&](const char* what, QPalette::ColorRole text, QPalette::ColorRole ground) {
            add(what, text, p.color(g, ground));
        };
        // QHeaderView is itself a QAbstractItemView, so it has to be tested first or headings
        // would be listed as items.
        if (qobject_cast<const QHeaderView*>(w)) {
            addOwn("heading", QPalette::ButtonText, QPalette::Button);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            addOwn("item", QPalette::Text, QPalette::Base);
            // Listed whether or not anything is selected now, so the selection colours get checked
            // too.
            addOwn("selected item", QPalette::HighlightedText, QPalette::Highlight);
            if (view->alternatingRowColors())
                addOwn("alternate item", QPalette::Text, QPalette::AlternateBase);
        } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
                   || qobject_cast<const QTextEdit*>(w)) {
            addOwn("text", QPalette::Text, QPalette::Base);
            addOwn("selected text", QPalette::HighlightedText, QPalette::Highlight);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            if (combo->isEditable())
                addOwn("text", QPalette::Text, QPalette::Base);
            else
                addOwn("text", QPalette::ButtonText, QPalette::Button);
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            // Check boxes and radio buttons are QAbstractButtons as well, so this branch must
            // precede that one. Their text stands on whatever is behind them, not on a button
            // face.
            add("text", QPalette::WindowText, GroundOf(w));
        } else if (qobject_cast<const QAbstractButton*>(w)) {
            addOwn("text", QPalette::ButtonText, QPalette::Button);
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // An empty label draws no text and is skipped. The label's own foreground role is
            // used, since it can be set to something other than WindowText.
            if (!label->text().isEmpty())
                add("text", w->foregroundRole(), GroundOf(w));
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            if (!box->title().isEmpty())
                add("title", QPalette::WindowText, GroundOf(w));
        } else if (qobject_cast<const QStatusBar*>(w)) {
            add("message", QPalette::WindowText, GroundOf(w));
        }
    }
    return pairs;
}

}  // namespace kvizomat::test
