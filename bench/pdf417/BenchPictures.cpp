/*
 * Paints synthetic grey pictures in layers (light and noise, shadows, text-like marks, a QR Code
 * and, if asked, a PDF417 symbol) and thresholds them to black and white. Later layers overwrite
 * earlier ones, so shadows and marks cannot hide a symbol. One generator with a fixed seed feeds
 * the random layers in turn, so adding or removing a draw changes what follows it. The symbols
 * come last and draw no random numbers, so pictures with and without PDF417 differ only where that
 * symbol and its margin lie.
 */
#include "BenchPictures.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace pdf417_bench {

namespace {

void Stamp(GrayPicture& picture, const ZXing::BitMatrix& symbol, int left, int top, int moduleWidth, int rowHeight)
{
	for (int y = 0; y < symbol.height() * rowHeight; ++y)
		for (int x = 0; x < symbol.width() * moduleWidth; ++x) {
			const int px = left + x, py = top + y;
			if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
				continue;
			// Dividing back maps each pixel to its module: with modules 2 wide and 6 high, pixel
			// (5, 13) shows module (2, 2). Both greys lie well clear of the threshold of 128 in
			// Binarise.
			picture.pixels[static_cast<std::size_t>(py * picture.width + px)] =
				symbol.get(x / moduleWidth, y / rowHeight) ? 25 : 235;
		}
}

void Rect(GrayPicture& picture, int x0, int y0, int w, int h, std::uint8_t grey)
{
	for (int y = std::max(0, y0); y < std::min(picture.height, y0 + h); ++y)
		for (int x = std::max(0, x0); x < std::min(picture.width, x0 + w); ++x)
			picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = grey;
}

} // namespace

const char* PdfText()
{
	return "Vestrel benchmark 2024: PDF417 symbol in a photo-like picture, 0123456789";
}

GrayPicture MakePhoto(int width, int height, bool withPdf417, bool shadows)
{
	GrayPicture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
	std::mt19937 random(417);
	std::normal_distribution<double> noise(0.0, 18.0);
	// 1 at a width of 640 and 3.125 at 2000; the lower bounds further down keep marks and modules
	// drawable in small pictures.
	const double scale = width / 640.0;

	// Light, uneven with darker corners when there are shadows, plus sensor noise.
	const double falloff = shadows ? 260.0 : 0.0;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x) {
			const double dx = (x - width / 2.0) / width, dy = (y - height / 2.0) / height;
			// With shadows the corners drop to 215 - 260 * 0.5 = 85 before noise, under the black
			// threshold, while the centre stays at 215.
			const double light = 215.0 - falloff * (dx * dx + dy * dy) + noise(random);
			picture.pixels[static_cast<std::size_t>(y * width + x)] =
				static_cast<std::uint8_t>(std::clamp(light, 0.0, 255.0));
		}

	// Shadows: large dark ellipses that binarise into big blobs.
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	for (int k = 0; k < (shadows ? 4 : 0); ++k) {
		const double cx = unit(random) * width, cy = unit(random) * height;
		const double rx = (40 + 80 * unit(random)) * scale, ry = (30 + 60 * unit(random)) * scale;
		for (int y = std::max(0, int(cy - ry)); y < std::min(height, int(cy + ry)); ++y)
			for (int x = std::max(0, int(cx - rx)); x < std::min(width, int(cx + rx)); ++x) {
				const double u = (x - cx) / rx, v = (y - cy) / ry;
				if (u * u + v * v < 1.0)
					picture.pixels[static_cast<std::size_t>(y * width + x)] =
						static_cast<std::uint8_t>(60 + 30 * unit(random));
			}
	}

	// Lines of text-like marks in the lower half.
	const int glyphW = std::max(3, int(7 * scale)), glyphH = std::max(5, int(11 * scale));
	for (int line = 0; line < 8; ++line) {
		const int y = height / 2 + line * glyphH * 2;
		for (int x = width / 10; x < width * 9 / 10; x += glyphW + glyphW / 2) {
			if (unit(random) < 0.15)
				continue; // a space between words
			const int stroke = std::max(1, glyphW / 4);
			Rect(picture, x, y, stroke, glyphH, 40);
			Rect(picture, x, y + int(unit(random) * glyphH), glyphW, stroke, 40);
		}
	}

	// A QR Code in the upper left.
	ZXing::MultiFormatWriter qrWriter(ZXing::BarcodeFormat::QRCode);
	qrWriter.setMargin(0);
	const ZXing::BitMatrix qr = qrWriter.encode(std::string("https://example.com/vestrel/benchmark"), 0, 0);
	const int qrModule = std::max(3, int(4 * scale));
	Rect(picture, width / 20 - 2 * qrModule, height / 10 - 2 * qrModule, (qr.width() + 4) * qrModule,
		 (qr.height() + 4) * qrModule, 235);
	Stamp(picture, qr, width / 20, height / 10, qrModule, qrModule);

	if (withPdf417) {
		ZXing::MultiFormatWriter pdfWriter(ZXing::BarcodeFormat::PDF417);
		pdfWriter.setMargin(0);
		const ZXing::BitMatrix pdf = pdfWriter.encode(std::string(PdfText()), 0, 0);
		const int module = std::max(2, int(2 * scale));
		// Placed from the right edge with a gap of a twentieth of the width; if that makes left
		// negative, Stamp and Rect clip.
		const int left = width - pdf.width() * module - width / 20;
		Rect(picture, left - 4 * module, height / 10 - 4 * module, pdf.width() * module + 8 * module,
			 pdf.height() * 3 * module + 8 * module, 235);
		Stamp(picture, pdf, left, height / 10, module, 3 * module);
	}
	return picture;
}

ZXing::BitMatrix Binarise(const GrayPicture& picture)
{
	// The matrix starts out white, so the loop has to set just the dark pixels.
	ZXing::BitMatrix matrix(picture.width, picture.height);
	for (int y = 0; y < picture.height; ++y)
		for (int x = 0; x < picture.width; ++x)
			if (picture.pixels[static_cast<std::size_t>(y * picture.width + x)] < 128)
				matrix.set(x, y);
	return matrix;
}

} // namespace pdf417_bench
