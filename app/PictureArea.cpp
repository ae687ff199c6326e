#include "PictureArea.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace vestrel {

PictureArea::PictureArea(QWidget* parent) : QFrame(parent)
{
	setFrameStyle(QFrame::Box | QFrame::Plain);
	setLineWidth(1);
	setFocusPolicy(Qt::NoFocus);
}

void PictureArea::ShowPicture(QImage image, int drawnWidth, int drawnHeight)
{
	m_picture = std::move(image);
	m_drawnSize = QSize(drawnWidth, drawnHeight);
	update();
}

void PictureArea::paintEvent(QPaintEvent* event)
{
	QFrame::paintEvent(event);
	if (m_picture.isNull() || m_drawnSize.isEmpty())
		return;
	const QRect client = contentsRect();
	QPainter painter(this);
	painter.setClipRect(client);
	painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
	// Only the part that fits the area is drawn, so a huge drawn size costs nothing; the source
	// rectangle keeps the scale of the whole drawn size.
	const int visibleWidth = std::min(m_drawnSize.width(), client.width());
	const int visibleHeight = std::min(m_drawnSize.height(), client.height());
	if (visibleWidth <= 0 || visibleHeight <= 0)
		return;
	const QRectF source(0, 0, double(visibleWidth) * m_picture.width() / m_drawnSize.width(),
						double(visibleHeight) * m_picture.height() / m_drawnSize.height());
	painter.drawImage(QRectF(client.topLeft(), QSizeF(visibleWidth, visibleHeight)), m_picture, source);
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
	m_outerHeight.store(event->size().height(), std::memory_order_relaxed);
	QFrame::resizeEvent(event);
}

} // namespace vestrel
