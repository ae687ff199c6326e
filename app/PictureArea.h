#pragma once
// Control 1001: the bordered area that shows the last still picture or camera frame.

#include <QFrame>
#include <QImage>
#include <QSize>

#include <atomic>

namespace vestrel {

/// Keeps the last picture handed to it with its drawn size and paints it at the area's origin,
/// stretched without smoothing, whenever the window is redrawn.
class PictureArea : public QFrame
{
	Q_OBJECT
public:
	explicit PictureArea(QWidget* parent = nullptr);

	/// Replaces the shown picture; it is drawn at drawnWidth × drawnHeight and clipped to the area.
	void ShowPicture(QImage image, int drawnWidth, int drawnHeight);
	/// The picture shown now (null before the first one) and the size it is drawn at.
	const QImage& picture() const { return m_picture; }
	QSize drawnSize() const { return m_drawnSize; }
	/// Records the current outer height; resize events come only once the window shows.
	void NoteOuterHeight() { m_outerHeight.store(height(), std::memory_order_relaxed); }
	/// Outer height (borders included), readable from any thread.
	int OuterHeight() const { return m_outerHeight.load(std::memory_order_relaxed); }

protected:
	void paintEvent(QPaintEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;

private:
	QImage m_picture;
	QSize m_drawnSize;
	std::atomic<int> m_outerHeight{0};
};

} // namespace vestrel
