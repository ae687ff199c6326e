// The habits of a Linux desktop program that the design's dialog lacked: a window that grows with the picture
// area taking the room.

#include "OrbiskDlg.h"

#include "PictureArea.h"
#include "PictureRoom.h"

#include <QResizeEvent>
#include <QScreen>

namespace vestrel {

void COrbiskDlg::CreateRoom()
{
	setWindowFlag(Qt::WindowMaximizeButtonHint);
	m_room = std::make_unique<PictureRoom>(*this, *pictureArea());
	setMinimumSize(m_room->MinimumClient());
	const QScreen* shown = screen();
	resize(FirstClientSize(m_room->TemplateClient(), m_room->MinimumClient(),
						   shown ? shown->availableGeometry().size() : QSize()));
	// A hidden window gets its resize event only when it shows; the live worker may ask the area's height before.
	m_room->Fit(size());
	pictureArea()->NoteOuterHeight();
}

void COrbiskDlg::resizeEvent(QResizeEvent* event)
{
	TemplateDialog::resizeEvent(event);
	if (m_room)
		m_room->Fit(event->size());
}

} // namespace vestrel
