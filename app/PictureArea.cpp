/*
 * Shows one picture scaled to fit and centred inside a frame, or a hint while there is none. The
 * setters only store and schedule a repaint; painting works out the target afresh from the
 * unscaled picture, so resizing loses no detail.
 */
#include "PictureArea.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vestrel {

QRect FitCentred(QSize picture, const QRect& area)
{
	// Keeps zero out of the divisions below and the clamps' upper bounds at least 1.
	if (picture.isEmpty() || area.isEmpty())
		return {};
	// The tighter side decides: 100x50 in 300x300 gives min(3, 6) = 3, so 300x150, placed 75 down.
	const double scale = std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
	// Rounded, yet never wider or higher than the area, and a sliver of a picture still shows.
	const int width = std::clamp(int(std::lround(picture.width() * scale)), 1, area.width());
	const int height = std::clamp(int(std::lround(picture.height() * scale)), 1, area.height());
	return {area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height};
}

PictureArea::PictureArea(QWidget* parent) : QFrame(parent)
{
	setFrameStyle(QFrame::Box | QFrame::Plain);
	setLineWidth(1);
	setFocusPolicy(Qt::NoFocus);
}

void PictureArea::ShowPicture(QImage image)
{
	m_picture = std::move(image);
	update();
}

void PictureArea::SetHint(const QString& hint)
{
	m_hint = hint;
	update();
}

QRect PictureArea::drawnRect() const
{
	// contentsRect leaves out the frame's line, so the picture never covers it.
	return m_picture.isNull() ? QRect() : FitCentred(m_picture.size(), contentsRect());
}

void PictureArea::paintEvent(QPaintEvent* event)
{
	QFrame::paintEvent(event);
	QPainter painter(this);
	if (m_picture.isNull()) {
		painter.setPen(palette().color(QPalette::PlaceholderText));
		painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
		return;
	}
	const QRect target = drawnRect();
	if (target.isEmpty())
		return;
	// Modules stay sharp when a small symbol is enlarged, as the design drew them.
	painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
	painter.drawImage(target, m_picture);
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
	// Atomic because the live worker may read it; relaxed suffices, as no other data depends on
	// it.
	m_outerHeight.store(event->size().height(), std::memory_order_relaxed);
	QFrame::resizeEvent(event);
}

} // namespace vestrel
