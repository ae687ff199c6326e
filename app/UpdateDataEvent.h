#pragma once
// WM_UPDATEDATA: the live worker's request for a data exchange on the UI thread.

#include "live/LiveDialog.h"

#include <QEvent>

namespace vestrel {

/// The private message number, used as the event type (it lies in Qt's user range).
inline constexpr QEvent::Type WM_UPDATEDATA = static_cast<QEvent::Type>(3478);

/// A posted WM_UPDATEDATA: the direction of the exchange, and whether a live worker's report waits
/// in the dialog (the report itself stays there, so frames arriving faster than the UI merge).
class UpdateDataEvent : public QEvent
{
public:
	explicit UpdateDataEvent(bool saveAndValidate, bool fromWorker = false)
		: QEvent(WM_UPDATEDATA), m_save(saveAndValidate), m_fromWorker(fromWorker)
	{
	}

	/// True copies the controls into the members, false the members into the controls.
	bool saveAndValidate() const { return m_save; }
	/// Whether a live worker posted this update with a frame's report.
	bool fromWorker() const { return m_fromWorker; }

private:
	bool m_save;
	bool m_fromWorker;
};

} // namespace vestrel
