/*
 * Turns a template's face name and point size into a QFont with an ordered list of CJK families.
 */
#include "DialogFont.h"

#include <QStringList>

namespace vestrel {

QFont DialogFont(std::u16string_view face, int pointSize)
{
	const bool song = face == u"新宋体";
	QFont font;
	// Both lists name both families, so the other style covers Chinese text before the style hint
	// matters.
	font.setFamilies(song ? QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")}
						  : QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
	font.setStyleHint(song ? QFont::Serif : QFont::SansSerif);
	font.setPointSize(pointSize);
	font.setWeight(QFont::Normal);
	return font;
}

} // namespace vestrel
