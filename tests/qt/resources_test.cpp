// Dialog units, the program icon and the file dialog's filters.
#include "calc/vexilo.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/icon_file.h"
#include "qt_fixture.h"

using namespace qttest;

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
    // The expected value is the nearest whole number, with a half moved away from zero: 169 * 7 /
    // 4 = 295.75 gives 296, and 2 * 3 / 4 = 1.5 gives 2.
    EXPECT_EQ(MulDiv(169, 7, 4), 296); // 295.75
    EXPECT_EQ(MulDiv(13, 13, 8), 21);  // 21.125
    EXPECT_EQ(MulDiv(9, 13, 8), 15);   // 14.625
    EXPECT_EQ(MulDiv(2, 3, 4), 2);     // 1.5
    // -1.5 becomes -2, not -1: rounding goes by magnitude and is the same on both sides of zero.
    EXPECT_EQ(MulDiv(-2, 3, 4), -2);
    // A zero divisor is answered with -1 instead of a division.
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
}

TEST(DialogUnits, AreTheFontsAverageWidthAndHeight) {
    App();
    QFont font = TemplateFont("Helv", 8);
    DialogUnits du = DialogUnits::Of(font);
    QFontMetrics fm(font);
    int cx = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters divided by 26 give twice the average width, and (n + 1) / 2 halves that
    // rounding up: cx = 390 gives 15, then 8.
    EXPECT_EQ(du.baseX, (cx / 26 + 1) / 2);
    EXPECT_EQ(du.baseY, fm.height());
    // RECT holds edges but QRect takes a width and height, so 26 - 7 = 19 and 69 - 56 = 13 are
    // converted as sizes of their own.
    EXPECT_EQ(du.ToPixels(RECT{7, 56, 26, 69}), QRect(du.X(7), du.Y(56), du.X(19), du.Y(13)));
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(TemplateFont("MS Sans Serif", 8).styleHint(), QFont::SansSerif);
}

TEST(ProgramIcon, AllImagesOfTheIconFileAreDecoded) {
    App();
    const BinaryResource* icon = FindIcon(VexiloInstance(), 100);
    ASSERT_NE(icon, nullptr);
    QList<QImage> images = DecodeIconFile(icon->data, icon->size);
    // This stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].size(), QSize(32, 32));
    EXPECT_EQ(images[1].size(), QSize(16, 16));
    EXPECT_EQ(images[2].size(), QSize(48, 48));
    // Corners are transparent, the middle is drawn.
    EXPECT_LT(qAlpha(images[0].pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(images[0].pixel(16, 16)), 255);
}

TEST(ProgramIcon, DamagedFilesGiveNoImages) {
    const unsigned char header[] = {0, 0,  1, 0,    5,    0, 32, 32, 0, 0, 1,
                                    0, 32, 0, 0xFF, 0xFF, 0, 0,  6,  0, 0, 0};
    EXPECT_TRUE(DecodeIconFile(header, sizeof header).isEmpty());
    EXPECT_TRUE(DecodeIconFile(header, 3).isEmpty());
    EXPECT_TRUE(DecodeIconFile(nullptr, 0).isEmpty());
}

TEST(FileDialog, FiltersComeFromTheWindowsFilterText) {
    // Label and pattern alternate between bars. The pattern written in the label gives way to the
    // one after the bar.
    EXPECT_EQ(QtFileFilters("Vexilo Files(*.TXT)|*.txt|"),
              QStringList{QStringLiteral("Vexilo Files (*.txt)")});
    EXPECT_EQ(
        QtFileFilters("Programs|*.txt;*.prg|All Files (*.*)|*.*|"),
        (QStringList{QStringLiteral("Programs (*.txt *.prg)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_TRUE(QtFileFilters("").isEmpty());
    // A label without a pattern makes no filter.
    EXPECT_TRUE(QtFileFilters("no pattern|").isEmpty());
}
