#pragma once
// WM_UPDATEDATA: the live worker's request for a data exchange on the UI thread.

#include "camera/LiveDialog.h"

#include <QEvent>

#include <cstdint>
#include <optional>
#include <utility>

namespace vestrel {

/// The private message number, used as the event type (it lies in Qt's user range).
inline constexpr QEvent::Type WM_UPDATEDATA = static_cast<QEvent::Type>(3478);

/// A posted WM_UPDATEDATA: the direction of the exchange and, from a live worker, the frame's report.
class UpdateDataEvent : public QEvent
{
public:
	explicit UpdateDataEvent(bool saveAndValidate) : QEvent(WM_UPDATEDATA), m_save(saveAndValidate) {}
	UpdateDataEvent(LiveReport report, uint64_t generation)
	    : QEvent(WM_UPDATEDATA), m_save(false), m_report(std::move(report)), m_generation(generation)
	{
	}

	/// True copies the controls into the members, false the members into the controls.
	bool saveAndValidate() const { return m_save; }
	/// The worker's report, if this update came from one.
	std::optional<LiveReport>& report() { return m_report; }
	/// The live run the report belongs to; reports of a run that was asked to stop are dropped.
	uint64_t generation() const { return m_generation; }

private:
	bool m_save;
	std::optional<LiveReport> m_report;
	uint64_t m_generation = 0;
};

} // namespace vestrel
