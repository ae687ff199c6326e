/*
 * Plays the dialog for live-decoding tests: it answers requests from preset values and logs them
 * as short texts in call order. Reports are collected as they are posted, and tests wait for them
 * or take copies. One mutex guards both lists, and each addition to them wakes the waiters.
 */
#include "FakeLiveDialog.h"

namespace testing_support {

namespace {

/// No test runs a worker this long; past it the worker is stopped so a fault cannot hang the suite.
constexpr auto kSafetyStop = std::chrono::seconds(60);
/// Pictures kept of the first reports only; a fast worker posts thousands.
constexpr std::size_t kKeptPictures = 16;

} // namespace

// Converts UTF-16 to UTF-8 for the log; U+89E3, for example, becomes E8 A7 A3.
std::string Narrow(const std::u16string& text)
{
	std::string out;
	for (std::size_t i = 0; i < text.size(); ++i) {
		char32_t c = text[i];
		// Joins a surrogate pair and consumes its second unit: D83D DE00 gives 0x10000 + 0xF400 +
		// 0x200 = U+1F600.
		if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
			c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
		if (c < 0x80) {
			out += char(c);
		} else if (c < 0x800) {
			out += char(0xC0 | (c >> 6));
			out += char(0x80 | (c & 0x3F));
		} else if (c < 0x10000) {
			out += char(0xE0 | (c >> 12));
			out += char(0x80 | ((c >> 6) & 0x3F));
			out += char(0x80 | (c & 0x3F));
		} else {
			out += char(0xF0 | (c >> 18));
			out += char(0x80 | ((c >> 12) & 0x3F));
			out += char(0x80 | ((c >> 6) & 0x3F));
			out += char(0x80 | (c & 0x3F));
		}
	}
	return out;
}

void FakeLiveDialog::Record(std::string request)
{
	std::lock_guard lock(m_mutex);
	m_requests.push_back(std::move(request));
	m_changed.notify_all();
}

vestrel::LiveSettings FakeLiveDialog::SaveSettings()
{
	Record("save");
	return settings;
}

int FakeLiveDialog::CameraSelection()
{
	Record("selection");
	return selection;
}

void FakeLiveDialog::ShowStatus(const std::u16string& status)
{
	Record("status:" + Narrow(status));
}

void FakeLiveDialog::ShowMessage(const std::u16string& text)
{
	Record("message:" + Narrow(text));
}

void FakeLiveDialog::DisableLiveControls()
{
	Record("disable");
}

int FakeLiveDialog::ChooseFrameSize(const std::vector<std::pair<int, int>>& sizes, int current)
{
	// Record locks m_mutex itself, so it has to finish before the lock below is taken.
	Record("choose");
	std::lock_guard lock(m_mutex);
	offeredSizes = sizes;
	offeredCurrent = current;
	return chosenSize;
}

void FakeLiveDialog::PostLiveReport(vestrel::LiveReport report)
{
	std::lock_guard lock(m_mutex);
	// From the 17th report on, the picture is released but the report is still stored and counted.
	if (m_reports.size() >= kKeptPictures)
		report.picture.Destroy();
	m_reports.push_back(std::move(report));
	m_reportCount = m_reports.size();
	m_changed.notify_all();
}

bool FakeLiveDialog::StopRequested() const
{
	// 0 sets no limit on the number of reports.
	const std::size_t after = m_stopAfter;
	return m_stop || (after && m_reportCount >= after) || std::chrono::steady_clock::now() - m_started > kSafetyStop;
}

bool FakeLiveDialog::WaitForReports(std::size_t count, std::chrono::milliseconds timeout)
{
	std::unique_lock lock(m_mutex);
	// Returns the condition's last value, so reports arriving just at the timeout still count.
	return m_changed.wait_for(lock, timeout, [&] { return m_reports.size() >= count; });
}

std::vector<std::string> FakeLiveDialog::Requests()
{
	std::lock_guard lock(m_mutex);
	return m_requests;
}

std::vector<vestrel::LiveReport> FakeLiveDialog::Reports()
{
	std::lock_guard lock(m_mutex);
	return m_reports;
}

} // namespace testing_support
