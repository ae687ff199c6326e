// Live decoding, the dialog's side: starting and stopping the worker and serving its requests.

#include "OrbiskDlg.h"

#include "FrameSizeDialog.h"
#include "PictureArea.h"
#include "PictureImage.h"
#include "UpdateDataEvent.h"
#include "res/Resource.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>

#include <memory>
#include <type_traits>

namespace vestrel {

using namespace res;

namespace {

const QString kRestartingCamera = QStringLiteral("正在重启摄像头 .....");

/// The controls a worker disables once its camera is open, in the order they change.
constexpr int kLiveControls[] = {IDC_BUTTON_CAMERA_DECODE, IDC_CHECK_CAMERA_PROPERTY, IDC_CHECK_UTF8,
                                 IDC_CHECK_EXT_DECODE_DLL, IDC_CHECK_EXT_VIDEO_DLL};

/// Reports posted after a stop request carry this run number, which is never current.
constexpr uint64_t kStoppedRun = 0;

} // namespace

template <class Call> auto COrbiskDlg::OnUiThread(Call&& call)
{
	using Result = std::invoke_result_t<Call&>;
	if (QThread::currentThread() == thread())
		return call();
	if constexpr (std::is_void_v<Result>) {
		QMetaObject::invokeMethod(this, std::forward<Call>(call), Qt::BlockingQueuedConnection);
	} else {
		Result result{};
		QMetaObject::invokeMethod(
		    this, [&] { result = call(); }, Qt::BlockingQueuedConnection);
		return result;
	}
}

void COrbiskDlg::OnBnClickedCameraDecode()
{
	UpdateData(true);
	m_strStatus = kRestartingCamera;
	UpdateData(false);
	if (m_pCameraThread) {
		RequestStop();
		m_pCameraThread = nullptr;
	}
	// Waiting for the old worker's end replaces a fixed pause: two workers never share the camera.
	WaitForWorkerEnd();
	if (m_closing)
		return;
	m_strStatus.clear();
	UpdateData(false);
	{
		const std::lock_guard lock(m_stopMutex);
		m_bStopCamera = false;
	}
	StartWorker(m_bExtVideoDll ? m_cameraDllWorker : m_directShowWorker);
}

void COrbiskDlg::OnBnClickedCloseCamera()
{
	RequestStop();
	m_pCameraThread = nullptr;
	EnableLiveControls(true);
}

void COrbiskDlg::done(int result)
{
	if (m_ending)
		return;
	m_ending = true;
	m_closing = true;
	RequestStop();
	m_pCameraThread = nullptr;
	WaitForWorkerEnd();
	m_ending = false;
	TemplateDialog::done(result);
}

void COrbiskDlg::RequestStop()
{
	const std::lock_guard lock(m_stopMutex);
	m_bStopCamera = true;
	++m_liveGeneration;
}

void COrbiskDlg::StartWorker(const WorkerProc& proc)
{
	m_workerEnded = false;
	m_cameraThread = std::thread([this, proc] {
		if (proc)
			proc(*this);
		m_workerEnded = true;
		emit workerEnded();
	});
	m_pCameraThread = &m_cameraThread;
}

void COrbiskDlg::WaitForWorkerEnd()
{
	if (!m_cameraThread.joinable())
		return;
	if (!m_workerEnded) {
		// The end signal crosses threads, so it arrives as a queued call inside this loop even when
		// it is emitted between the check and exec. User input waits, so no handler re-enters.
		QEventLoop loop;
		connect(this, &COrbiskDlg::workerEnded, &loop, &QEventLoop::quit);
		if (!m_workerEnded)
			loop.exec(QEventLoop::ExcludeUserInputEvents);
	}
	// A nested wait may have joined it already.
	if (m_cameraThread.joinable())
		m_cameraThread.join();
}

void COrbiskDlg::EnableLiveControls(bool enable)
{
	for (int id : kLiveControls)
		if (QWidget* control = GetDlgItem(id))
			control->setEnabled(enable);
}

void COrbiskDlg::SendUpdateData(bool saveAndValidate)
{
	OnUiThread([this, saveAndValidate] { OnUpdateDataMessage(saveAndValidate); });
}

LiveSettings COrbiskDlg::SaveSettings()
{
	return OnUiThread([this] {
		OnUpdateDataMessage(true);
		return LiveSettings{m_bUtf8, m_bCameraProperty, m_bExtDecodeDll, m_bExtVideoDll,
		                    m_strCameraName.toStdU16String()};
	});
}

int COrbiskDlg::CameraSelection()
{
	return OnUiThread([this] { return m_cameraList ? m_cameraList->currentIndex() : -1; });
}

void COrbiskDlg::ShowStatus(const std::u16string& status)
{
	OnUiThread([this, &status] {
		m_strStatus = QString::fromStdU16String(status);
		OnUpdateDataMessage(false);
	});
}

void COrbiskDlg::ShowMessage(const std::u16string& text)
{
	OnUiThread([this, &text] {
		// A dialog that is ending answers for the user rather than open a box nobody asked for.
		if (m_closing)
			return;
		QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), QString::fromStdU16String(text),
		                QMessageBox::Ok, this);
		m_runModal(box);
	});
}

void COrbiskDlg::DisableLiveControls()
{
	OnUiThread([this] { EnableLiveControls(false); });
}

int COrbiskDlg::ChooseFrameSize(const std::vector<std::pair<int, int>>& sizes, int current)
{
	return OnUiThread([this, &sizes, current] {
		if (m_closing)
			return -1;
		FrameSizeDialog dialog(sizes, current, this);
		return m_runModal(dialog) == QDialog::Accepted ? dialog.Selection() : -1;
	});
}

void COrbiskDlg::PostLiveReport(LiveReport report)
{
	uint64_t generation = kStoppedRun;
	{
		const std::lock_guard lock(m_stopMutex);
		if (!m_bStopCamera)
			generation = m_liveGeneration;
	}
	{
		const std::lock_guard lock(m_reportMutex);
		if (m_pendingReport) {
			// Not shown yet: the newer frame replaces it, but a decoded text must not be lost to a
			// later frame that decoded nothing (that frame keeps the shown text).
			// Likewise a frame that draws nothing leaves the earlier frame's picture to be drawn.
			auto& [pending, pendingGeneration] = *m_pendingReport;
			if (pendingGeneration == generation) {
				if (!report.result)
					report.result = std::move(pending.result);
				if (report.picture.empty() || report.drawnWidth <= 0 || report.drawnHeight <= 0) {
					report.picture = std::move(pending.picture);
					report.drawnWidth = pending.drawnWidth;
					report.drawnHeight = pending.drawnHeight;
				}
			}
			*m_pendingReport = {std::move(report), generation};
			return;
		}
		m_pendingReport.emplace(std::move(report), generation);
	}
	QCoreApplication::postEvent(this, std::make_unique<UpdateDataEvent>(false, true).release());
}

bool COrbiskDlg::TakeLiveReport()
{
	std::optional<std::pair<LiveReport, uint64_t>> pending;
	{
		const std::lock_guard lock(m_reportMutex);
		pending.swap(m_pendingReport);
	}
	if (!pending)
		return false;
	{
		const std::lock_guard lock(m_stopMutex);
		if (pending->second != m_liveGeneration)
			return false;
	}
	LiveReport& report = pending->first;
	if (report.result)
		m_strResult = QString::fromStdU16String(*report.result);
	m_strStatus = QString::fromStdU16String(report.status);
	if (PictureArea* area = pictureArea();
	    area && !report.picture.empty() && report.drawnWidth > 0 && report.drawnHeight > 0)
		area->ShowPicture(ToQImage(report.picture), report.drawnWidth, report.drawnHeight);
	return true;
}

int COrbiskDlg::PictureAreaHeight() const
{
	const PictureArea* area = pictureArea();
	return area ? area->OuterHeight() : 0;
}

bool COrbiskDlg::StopRequested() const
{
	return m_bStopCamera;
}

} // namespace vestrel
