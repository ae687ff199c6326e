#pragma once
// The main window grows and shrinks: the room it gains or loses goes to the picture area.

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace vestrel {

/// The client size a window opens at: its template size, lowered to fit a 1366 × 768 screen less a panel and a
/// title bar, and the screen's free area (`available`) less a title bar; never below `minimum`, where the
/// controls would be cut off.
QSize FirstClientSize(QSize templateClient, QSize minimum, QSize available);

/// Lays a template dialog's controls out at any client size: the picture area takes every pixel gained or lost,
/// to the right and downwards; the controls below it move down, and those as wide as it widen with it; every
/// other control keeps its template place.
class PictureRoom
{
public:
	/// Records the template places of `window`'s controls; the window still has its template size.
	PictureRoom(const QWidget& window, QWidget& area);

	/// Places the controls for a client of this size (no smaller than MinimumClient).
	void Fit(QSize client) const;
	/// The template's width, and room for a third of the template's picture area.
	QSize MinimumClient() const;
	/// The template's client size.
	QSize TemplateClient() const { return m_template; }

private:
	/// A control below the picture area.
	struct Below
	{
		QWidget* widget;
		QRect place; ///< at the template size
		bool widens; ///< as wide as the picture area, so it widens with it
	};

	QSize m_template;
	QWidget* m_area;
	QRect m_areaPlace;
	std::vector<Below> m_below;
};

} // namespace vestrel
