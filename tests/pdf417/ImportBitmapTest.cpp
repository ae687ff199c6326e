/*
 * Tests how a bit matrix becomes the byte image that the PDF417 decoder works on, and how the
 * reader behaves when there is no symbol to find. ImportBitmap stores one byte per pixel, row
 * after row without padding, and a second import replaces the first. Matrices without a symbol
 * must yield an empty text and no corner points.
 */
#include "pdf417/Pdf417Reader.h"
#include "pdf417/StdDataObject.h"

#include <gtest/gtest.h>

using vestrel::pdf417::CStdDataObject;

namespace {

TEST(ImportBitmap, CopiesEveryBitAndReplacesTheEarlierImage)
{
	ZXing::BitMatrix first(37, 5);
	for (int y = 0; y < 5; ++y)
		for (int x = 0; x < 37; ++x)
			if ((x * 7 + y * 3) % 5 == 0)
				first.set(x, y);
	CStdDataObject data;
	data.ImportBitmap(first);
	EXPECT_EQ(data.m_nWidth, 37);
	// The stride equals the width even for an odd width such as 37, so pixel (x, y) is at y * 37 +
	// x.
	EXPECT_EQ(data.m_nStride, 37);
	EXPECT_EQ(data.m_nHeight, 5);
	ASSERT_EQ(data.Image().size(), 37u * 5u);
	for (int y = 0; y < 5; ++y)
		for (int x = 0; x < 37; ++x)
			ASSERT_EQ(data.Image()[static_cast<std::size_t>(y * 37 + x)], first.get(x, y) ? 1 : 0);

	ZXing::BitMatrix second(3, 2);
	second.set(2, 1);
	// The second image is smaller, so any byte left from the first 185 would make the vector too
	// long.
	data.ImportBitmap(second);
	const auto image = data.Image();
	EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.end()), (std::vector<unsigned char>{0, 0, 0, 0, 0, 1}));
	EXPECT_EQ(data.m_nWidth, 3);
	EXPECT_EQ(data.m_nHeight, 2);
}

TEST(CPdf417Reader, TinyOrEmptyMatricesGiveNothing)
{
	for (const auto& [w, h] : {std::pair{0, 0}, std::pair{8, 100}, std::pair{100, 8}, std::pair{1, 1}}) {
		ZXing::BitMatrix m(w, h);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
				m.set(x, y);
		vestrel::pdf417::CPdf417Reader reader;
		EXPECT_EQ(reader.decode(m), "") << w << "x" << h;
		EXPECT_TRUE(reader.m_points.empty());
	}
}

TEST(CPdf417Reader, HugeBlackMatrixGivesNothing)
{
	ZXing::BitMatrix m(4000, 3000);
	for (int y = 0; y < 3000; ++y)
		for (int x = 0; x < 4000; ++x)
			m.set(x, y);
	vestrel::pdf417::CPdf417Reader reader;
	EXPECT_EQ(reader.decode(m), "");
	EXPECT_TRUE(reader.m_points.empty());
}

TEST(CStdDataObject, DestroyingAnUnusedObjectIsFine)
{
	CStdDataObject data;
	EXPECT_TRUE(data.Image().empty());
	EXPECT_TRUE(data.m_pszText.empty());
	// Without an imported image, reading reports failure instead of touching pixels.
	EXPECT_FALSE(data.ReadCodewords());
}

} // namespace
