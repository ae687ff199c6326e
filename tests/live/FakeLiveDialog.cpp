/*
 * Worker calls that ask or show something are logged as strings through Record, and answers come
 * from public fields the test sets beforehand. Reports go to a list of their own. One mutex guards
 * both lists, and each append wakes the condition variable on which a test thread waits for a
 * report count. The stop question reads only atomics and the clock, so polling never takes the
 * mutex.
 */
#include "FakeLiveDialog.h"

#include "platform/Utf8.h"

namespace testing_support {

namespace {

/// No test runs a worker this long; past it the worker is stopped so a fault cannot hang the suite.
constexpr auto kSafetyStop = std::chrono::seconds(60);
/// Pictures kept of the first reports only; a fast worker posts thousands.
constexpr std::size_t kKeptPictures = 16;

} // namespace

std::string Narrow(const std::u16string& text)
{
	return vestrel::WideToUtf8(text);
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
	// Record takes and releases the mutex itself, so it has to come before the lock here;
	// std::mutex cannot be locked twice by one thread.
	Record("choose");
	std::lock_guard lock(m_mutex);
	offeredSizes = sizes;
	offeredCurrent = current;
	return chosenSize;
}

void FakeLiveDialog::PostLiveReport(vestrel::LiveReport report)
{
	std::lock_guard lock(m_mutex);
	// The 17th report is the first to lose its picture; its text, status and drawn size are still
	// kept.
	if (m_reports.size() >= kKeptPictures)
		report.picture.Destroy();
	m_reports.push_back(std::move(report));
	m_reportCount = m_reports.size();
	m_changed.notify_all();
}

bool FakeLiveDialog::StopRequested() const
{
	// Zero means no limit. With 3, polls answer true once the third report is stored.
	const std::size_t after = m_stopAfter;
	return m_stop || (after && m_reportCount >= after) || std::chrono::steady_clock::now() - m_started > kSafetyStop;
}

bool FakeLiveDialog::WaitForReports(std::size_t count, std::chrono::milliseconds timeout)
{
	std::unique_lock lock(m_mutex);
	// Reports that are already there satisfy the wait at once.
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
	std::vector<vestrel::LiveReport> copies;
	for (const vestrel::LiveReport& r : m_reports)
		copies.push_back({r.result, r.status, r.picture.Copy(), r.drawnWidth, r.drawnHeight});
	return copies;
}

} // namespace testing_support
