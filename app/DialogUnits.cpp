#include "DialogUnits.h"

#include <QFontMetrics>

#include <cstdint>

namespace vestrel {

int MulDiv(int number, int numerator, int denominator)
{
	if (denominator == 0)
		return -1;
	int64_t product = int64_t{number} * numerator;
	int64_t divisor = denominator;
	if (divisor < 0) {
		divisor = -divisor;
		product = -product;
	}
	// Division truncates toward zero, so moving half a divisor away from zero rounds half away.
	return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor);
}

BaseUnits BaseUnitsOf(const QFont& font)
{
	const QFontMetrics metrics(font);
	const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
	// The same rounding of width / 52 that Windows uses for a dialog's average character width.
	return {(width / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const BaseUnits& units, int x, int y, int cx, int cy)
{
	return {MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(cx, units.x, 4), MulDiv(cy, units.y, 8)};
}

} // namespace vestrel
