#pragma once
// Dialog units: template coordinates scale with the dialog font, as the Windows dialog manager does it.

#include <QFont>
#include <QRect>

namespace vestrel {

/// Horizontal and vertical base units of a dialog font in pixels.
struct BaseUnits
{
	int x = 0; ///< average character width
	int y = 0; ///< character height
};

/// number × numerator ÷ denominator with rounding half away from zero, as Windows' MulDiv.
int MulDiv(int number, int numerator, int denominator);

/// Base units of a font: average width of the 52 Latin letters (rounded) and the font's height.
BaseUnits BaseUnitsOf(const QFont& font);

/// A template rectangle in pixels: x and cx scale by x / 4, y and cy by y / 8, each on its own.
QRect MapDialogRect(const BaseUnits& units, int x, int y, int cx, int cy);

} // namespace vestrel
