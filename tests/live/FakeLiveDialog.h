#pragma once
// A stand-in for the dialog: records every request of a worker and answers from fixed settings.

#include "live/LiveDialog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class FakeLiveDialog : public vestrel::LiveDialog
{
public:
	vestrel::LiveSettings settings;
	int selection = 0;
	int areaHeight = 495;
	int chosenSize = -1;

	vestrel::LiveSettings SaveSettings() override;
	int CameraSelection() override;
	void ShowStatus(const std::u16string& status) override;
	void ShowMessage(const std::u16string& text) override;
	void DisableLiveControls() override;
	int ChooseFrameSize(const std::vector<std::pair<int, int>>& sizes, int current) override;
	void PostLiveReport(vestrel::LiveReport report) override;
	int PictureAreaHeight() const override { return areaHeight; }
	bool StopRequested() const override;

	/// Asks the worker to stop.
	void Stop() { m_stop = true; }
	/// Waits until `count` reports came (false after `timeout`).
	bool WaitForReports(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30));
	/// Stops the worker by itself once this many reports came.
	void StopAfterReports(std::size_t count) { m_stopAfter = count; }

	/// What the worker asked, in order: "save", "selection", "status:<text>", "message:<text>", "disable",
	/// "choose"; reports are kept apart.
	std::vector<std::string> Requests();
	std::vector<vestrel::LiveReport> Reports();
	std::vector<std::pair<int, int>> offeredSizes;
	int offeredCurrent = -2;

private:
	void Record(std::string request);

	std::mutex m_mutex;
	std::condition_variable m_changed;
	std::vector<std::string> m_requests;
	std::vector<vestrel::LiveReport> m_reports;
	std::atomic<bool> m_stop{false};
	std::atomic<std::size_t> m_stopAfter{0};
	std::atomic<std::size_t> m_reportCount{0};
	const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

/// UTF-16 to UTF-8, for readable expectations.
std::string Narrow(const std::u16string& text);

} // namespace testing_support
