// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet under a dark desktop theme: the window keeps its own look, so
// every text stands on the ground the look gives it, whatever the theme
// gives the rest, and can be read there.
#include "support/TextContrast.h"
#include "support/WindowFixture.h"

#include <map>

namespace kvizomat::test {
namespace {

std::map<QString, std::pair<QRgb, QRgb>> ByPlace(const std::vector<TextOnGround>& pairs)
{
    std::map<QString, std::pair<QRgb, QRgb>> out;
    for (const TextOnGround& pair : pairs)
        out[pair.where] = {pair.text.rgb(), pair.ground.rgb()};
    return out;
}

class ThemeTest : public WindowTest {
protected:
    // The sheet as the pupil works on it: the name box disabled, the
    // exercises drawn, an answer selected.
    std::vector<TextOnGround> RunningSheet()
    {
        StartByClick(QStringLiteral("Ana Novak 5.a"));
        form->tmrTimer();
        QTest::keyClicks(ui().add03, QStringLiteral("1 041 123"));
        ui().add03->selectAll();
        return TextsOnGrounds(form.get());
    }
};

TEST_F(ThemeTest, EveryTextOnTheSheetIsReadableUnderADarkTheme)
{
    const std::vector<TextOnGround> light = RunningSheet();
    form.reset();
    const ScopedDarkTheme dark;
    MakeForm();
    const std::vector<TextOnGround> underDark = RunningSheet();

    // The boxes, buttons, labels and the selection are all there to check.
    for (const char* place : {"add03: text", "add03: selected text", "txtImePriimek: text", "btnOK: text",
                              "add01: text", "lblTime: text", "groupBox: title"})
        EXPECT_TRUE(ByPlace(underDark).contains(QString::fromLatin1(place))) << place;
    for (const TextOnGround& pair : underDark) {
        SCOPED_TRACE(pair.where.toStdString() + " " + pair.text.name().toStdString() + " on "
                     + pair.ground.name().toStdString());
        // 3:1, WCAG's least for large text: the sheet's texts are 20 and 21
        // pixels high, and its lowest pair is the stored grey clock on the
        // pale yellow (3.8:1).
        EXPECT_GE(ContrastRatio(pair.text, pair.ground), 3.0);
    }
    // The look is the window's own: the theme changes none of it.
    EXPECT_EQ(ByPlace(underDark), ByPlace(light));
}

}  // namespace
}  // namespace kvizomat::test
