#pragma once
// Control 1001: the bordered area that shows the last still picture or camera frame.

#include <QFrame>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>

namespace vestrel {

/// Where a picture of `picture` pixels is drawn in `area`: as large as fits both ways with its aspect kept,
/// centred, never cropped; at least one pixel each way. Empty for an empty picture or area.
QRect FitCentred(QSize picture, const QRect& area);

/// Keeps the last picture handed to it and paints it whole, fitted to the area and centred, without smoothing,
/// whenever the window is redrawn; before the first one, a hint.
class PictureArea : public QFrame
{
	Q_OBJECT
public:
	explicit PictureArea(QWidget* parent = nullptr);

	/// Replaces the shown picture.
	void ShowPicture(QImage image);
	/// The picture shown now (null before the first one).
	const QImage& picture() const { return m_picture; }
	/// Where the picture is drawn at the area's present size; empty when there is none.
	QRect drawnRect() const;
	/// What the area says while it shows no picture: how to start.
	void SetHint(const QString& hint);
	const QString& hint() const { return m_hint; }
	/// Records the current outer height; resize events come only once the window shows.
	void NoteOuterHeight() { m_outerHeight.store(height(), std::memory_order_relaxed); }
	/// Outer height (borders included), readable from any thread.
	int OuterHeight() const { return m_outerHeight.load(std::memory_order_relaxed); }

protected:
	void paintEvent(QPaintEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;

private:
	QImage m_picture;
	QString m_hint;
	std::atomic<int> m_outerHeight{0};
};

} // namespace vestrel
