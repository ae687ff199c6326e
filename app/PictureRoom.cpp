#include "PictureRoom.h"

#include <QWidget>

#include <algorithm>

namespace vestrel {

namespace {

/// The smallest laptop screen in common use, in logical pixels (2732 × 1536 at 200 %).
constexpr QSize kLaptopScreen{1366, 768};
/// What a desktop's panel or top bar takes from its height, at most.
constexpr int kPanelHeight = 48;
/// A window manager's title bar and borders, which the client size leaves out.
constexpr QSize kWindowFrame{16, 40};

} // namespace

QSize FirstClientSize(QSize templateClient, QSize minimum, QSize available)
{
	const QSize laptop = kLaptopScreen - QSize(0, kPanelHeight);
	const QSize room = laptop.boundedTo(available.isEmpty() ? laptop : available) - kWindowFrame;
	return templateClient.boundedTo(room).expandedTo(minimum);
}

PictureRoom::PictureRoom(const QWidget& window, QWidget& area)
	: m_template(window.size()), m_area(&area), m_areaPlace(area.geometry())
{
	for (QObject* child : window.children()) {
		auto* widget = qobject_cast<QWidget*>(child);
		if (!widget || widget == &area || widget->isWindow() || widget->y() < m_areaPlace.y() + m_areaPlace.height())
			continue;
		const QRect place = widget->geometry();
		m_below.push_back({widget, place, place.left() == m_areaPlace.left() && place.right() == m_areaPlace.right()});
	}
}

void PictureRoom::Fit(QSize client) const
{
	const QSize gained = client.expandedTo(MinimumClient()) - m_template;
	m_area->setGeometry(m_areaPlace.adjusted(0, 0, gained.width(), gained.height()));
	for (const Below& below : m_below)
		below.widget->setGeometry(
			below.place.translated(0, gained.height()).adjusted(0, 0, below.widens ? gained.width() : 0, 0));
}

QSize PictureRoom::MinimumClient() const
{
	return {m_template.width(), m_template.height() - m_areaPlace.height() + m_areaPlace.height() / 3};
}

} // namespace vestrel
