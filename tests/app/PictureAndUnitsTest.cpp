// Dialog-unit arithmetic, the kit-to-Qt picture conversion and the picture area's painting.

#include "GuiTest.h"

#include "app/DialogUnits.h"
#include "app/PictureArea.h"
#include "app/PictureImage.h"
#include "kit/Picture.h"

#include <QPainter>

#include <gtest/gtest.h>

// Checks that the quotient is rounded once, after the full division. The negative cases catch the
// short cut of adding half the denominator and truncating: -3 + 1 is -2, and divided by 2 that
// gives -1 instead of -2.
TEST(DialogUnits, MulDivRoundsHalfAwayFromZero)
{
	const struct
	{
		int number, numerator, denominator, expected;
	} cases[] = {
		{473, 7, 4, 828},                              // 827.75
		{50, 7, 4, 88},                                // 87.5 rounds up
		{9, 17, 8, 19},                                // 19.125
		{3, 1, 2, 2},                                  // 1.5
		{-3, 1, 2, -2},                                // -1.5 rounds away from zero
		{3, 1, -2, -2},   {0, 7, 4, 0}, {5, 5, 0, -1}, // no denominator, as Windows answers
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::MulDiv(c.number, c.numerator, c.denominator), c.expected)
			<< c.number << "*" << c.numerator << "/" << c.denominator;
}

TEST(DialogUnits, RectangleScalesEachCoordinateOnItsOwn)
{
	const vestrel::BaseUnits units{7, 17};
	// The left edge is 7 * 7 / 4 = 12.25, so 12, and the top is 86 * 17 / 8 = 182.75, so 183. The
	// whole template on the next line gives 927.5 by 794.75, which rounds to 928 by 795.
	EXPECT_EQ(vestrel::MapDialogRect(units, 7, 86, 516, 264), QRect(12, 183, 903, 561));
	EXPECT_EQ(vestrel::MapDialogRect(units, 0, 0, 530, 374), QRect(0, 0, 928, 795));
}

TEST(DialogUnits, BaseUnitsComeFromTheLatinLettersAndTheFontHeight)
{
	app_test::GuiApp();
	QFont font(QStringLiteral("Noto Sans CJK SC"));
	font.setPointSize(9);
	const QFontMetrics metrics(font);
	const int letters =
		metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
	const vestrel::BaseUnits units = vestrel::BaseUnitsOf(font);
	// Dividing by 52.0 and not by 52 keeps the fraction, so the mean width is rounded to the
	// nearest pixel and not simply cut off.
	EXPECT_EQ(units.x, qRound(letters / 52.0));
	EXPECT_EQ(units.y, metrics.height());
}

// The picture stores its bottom row first, while QImage counts rows from the top, so stored row y
// lands in image row height - 1 - y. With two rows, stored row 0 becomes image row 1. A pixel that
// was never set comes out black.
TEST(PictureImage, StoredRowsBecomeTopDownAndColoursKeepTheirChannels)
{
	app_test::GuiApp();
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(3, 2);
	picture.setPixel(0, 0, {255, 0, 0}); // stored row 0: the bottom row as seen
	picture.setPixel(2, 1, {0, 0, 255}); // stored row 1: the top row
	picture.setPixel(1, 1, {10, 200, 30});
	const QImage image = vestrel::ToQImage(picture);
	ASSERT_EQ(image.size(), QSize(3, 2));
	EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
	EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
	EXPECT_EQ(image.pixel(1, 0), qRgb(10, 200, 30));
	EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(PictureImage, PaletteIndicesBeyondThePaletteAreBlack)
{
	app_test::GuiApp();
	vestrel::kit::Picture picture = vestrel::kit::Picture::CreatePalette(4, 1, 8, {{255, 255, 255}, {0, 128, 255}});
	picture.setIndex(1, 0, 1);
	// The palette has two entries, so index 200 points past its end and must give black instead of
	// reading beyond it. Pixel 0 was never set, has index 0 and shows the first entry, white.
	picture.setIndex(2, 0, 200);
	const QImage image = vestrel::ToQImage(picture);
	ASSERT_EQ(image.size(), QSize(4, 1));
	EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
	EXPECT_EQ(image.pixel(1, 0), qRgb(0, 128, 255));
	EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
	EXPECT_TRUE(vestrel::ToQImage(vestrel::kit::Picture()).isNull());

	// At one bit a pixel, nine pixels need a second byte in each row, and x = 8 is the first pixel
	// in it. The bit set in stored row 1 must appear in the top image row and leave the other row
	// black.
	vestrel::kit::Picture bits = vestrel::kit::Picture::CreatePalette(9, 2, 1, {{0, 0, 0}, {255, 255, 255}});
	bits.setIndex(8, 1, 1);
	const QImage one = vestrel::ToQImage(bits);
	EXPECT_EQ(one.pixel(8, 0), qRgb(255, 255, 255));
	EXPECT_EQ(one.pixel(8, 1), qRgb(0, 0, 0));
}

TEST(PictureArea, FitsEveryShapeWholeAndCentred)
{
	// The area starts at 1,1 and not at 0,0, so a forgotten offset would show. For 100 by 400 the
	// drawn width is 25; half of the spare 275 is 137 after rounding down, and with the offset the
	// left edge is 138.
	const QRect area(1, 1, 300, 100);
	const struct
	{
		QSize picture;
		QRect drawn;
	} cases[] = {
		{{600, 100}, {1, 26, 300, 50}},   // wide: the width fills, centred up and down
		{{100, 400}, {138, 1, 25, 100}},  // tall: the height fills, centred left and right
		{{50, 50}, {101, 1, 100, 100}},   // square, enlarged
		{{1, 100000}, {150, 1, 1, 100}},  // a sliver stays a pixel wide
		{{100000, 1}, {1, 50, 300, 1}},   // and a pixel high
		{{3000, 1000}, {1, 1, 300, 100}}, // the area's own aspect
		{{0, 10}, {}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::FitCentred(c.picture, area), c.drawn) << c.picture.width() << "x" << c.picture.height();
	EXPECT_EQ(vestrel::FitCentred({10, 10}, QRect()), QRect());
}

TEST(PictureArea, PaintsTheWholePictureCentredWithoutSmoothing)
{
	app_test::GuiApp();
	vestrel::PictureArea area;
	area.resize(40, 20);
	// The test expects the recorded height to be current after this call, after show and after
	// ShowPicture.
	area.NoteOuterHeight();
	EXPECT_EQ(area.OuterHeight(), 20);
	area.resize(40, 30);
	area.show();
	EXPECT_EQ(area.OuterHeight(), 30);
	area.resize(40, 20);
	EXPECT_TRUE(area.drawnRect().isEmpty());
	QImage image(2, 1, QImage::Format_RGB32);
	image.setPixel(0, 0, qRgb(0, 0, 0));
	image.setPixel(1, 0, qRgb(255, 255, 255));
	area.ShowPicture(image);
	EXPECT_EQ(area.OuterHeight(), 20);

	for (const QSize size : {QSize(40, 20), QSize(22, 60)}) {
		// Painted again whenever the window is redrawn, and fitted again at every size.
		area.resize(size);
		const QRect drawn = area.drawnRect();
		ASSERT_TRUE(area.contentsRect().contains(drawn)) << size.width();
		// The picture is 2 by 1, so the drawn rectangle must keep that shape in both the wide and
		// the tall area.
		EXPECT_EQ(drawn.width(), 2 * drawn.height()) << size.width();
		const QImage shot = area.grab().toImage();
		const QRect client = area.contentsRect();
		for (int x = client.left(); x <= client.right(); ++x)
			for (int y = client.top(); y <= client.bottom(); ++y) {
				// Inside the drawn rectangle only pure black or white may appear, since smoothing
				// would leave greys where the halves meet. QRect::center rounds down, so for
				// columns 0 to 3 it is 1, the last column of the black half.
				const QColor shown(shot.pixel(x, y));
				if (!drawn.contains(x, y))
					EXPECT_TRUE(shown != QColor(Qt::black) && shown != QColor(Qt::white)) << x << "," << y;
				else
					EXPECT_EQ(shown, QColor(x <= drawn.center().x() ? Qt::black : Qt::white)) << x << "," << y;
			}
	}
}
