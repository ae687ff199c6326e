// Dialog-unit arithmetic, the kit-to-Qt picture conversion and the picture area's painting.

#include "GuiTest.h"

#include "app/DialogUnits.h"
#include "app/PictureArea.h"
#include "app/PictureImage.h"
#include "kit/Picture.h"

#include <QPainter>

#include <gtest/gtest.h>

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
	EXPECT_EQ(units.x, qRound(letters / 52.0));
	EXPECT_EQ(units.y, metrics.height());
}

TEST(PictureImage, StoredRowsBecomeTopDownAndColoursKeepTheirChannels)
{
	app_test::GuiApp();
	kit::Picture picture = kit::Picture::Create(3, 2);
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
	kit::Picture picture = kit::Picture::CreatePalette(4, 1, 8, {{255, 255, 255}, {0, 128, 255}});
	picture.setIndex(1, 0, 1);
	picture.setIndex(2, 0, 200);
	const QImage image = vestrel::ToQImage(picture);
	ASSERT_EQ(image.size(), QSize(4, 1));
	EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
	EXPECT_EQ(image.pixel(1, 0), qRgb(0, 128, 255));
	EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
	EXPECT_TRUE(vestrel::ToQImage(kit::Picture()).isNull());

	kit::Picture bits = kit::Picture::CreatePalette(9, 2, 1, {{0, 0, 0}, {255, 255, 255}});
	bits.setIndex(8, 1, 1);
	const QImage one = vestrel::ToQImage(bits);
	EXPECT_EQ(one.pixel(8, 0), qRgb(255, 255, 255));
	EXPECT_EQ(one.pixel(8, 1), qRgb(0, 0, 0));
}

TEST(PictureArea, PaintsTheLastPictureStretchedWithoutSmoothing)
{
	app_test::GuiApp();
	vestrel::PictureArea area;
	area.resize(40, 20);
	area.NoteOuterHeight();
	EXPECT_EQ(area.OuterHeight(), 20);
	area.resize(40, 30);
	area.show();
	EXPECT_EQ(area.OuterHeight(), 30);
	area.resize(40, 20);
	QImage image(2, 1, QImage::Format_RGB32);
	image.setPixel(0, 0, qRgb(0, 0, 0));
	image.setPixel(1, 0, qRgb(255, 255, 255));
	area.ShowPicture(image, 8, 4);
	EXPECT_EQ(area.OuterHeight(), 20);

	for (int round = 0; round < 2; ++round) {
		// Painted again whenever the window is redrawn.
		const QImage shot = area.grab().toImage();
		const QPoint origin = area.contentsRect().topLeft();
		for (int x = 0; x < 8; ++x)
			for (int y = 0; y < 4; ++y)
				EXPECT_EQ(QColor(shot.pixel(origin + QPoint(x, y))), QColor(x < 4 ? Qt::black : Qt::white))
					<< x << "," << y;
		EXPECT_NE(QColor(shot.pixel(origin + QPoint(8, 0))), QColor(Qt::white));
		EXPECT_NE(QColor(shot.pixel(origin + QPoint(0, 4))), QColor(Qt::black));
	}
	EXPECT_EQ(area.drawnSize(), QSize(8, 4));
}

TEST(PictureArea, ClipsAHugeDrawnSizeToTheArea)
{
	app_test::GuiApp();
	vestrel::PictureArea area;
	area.resize(30, 30);
	QImage image(1, 1, QImage::Format_RGB32);
	image.fill(qRgb(255, 0, 0));
	area.ShowPicture(image, 2000000000, 28);
	const QImage shot = area.grab().toImage();
	EXPECT_EQ(QColor(shot.pixel(area.contentsRect().center())), QColor(Qt::red));
}
