// Live decoding, the dialog's side: starting and stopping the worker and serving its requests.

#include "OrbiskDlg.h"

#include "FrameSizeDialog.h"
#include "PictureArea.h"
#include "PictureImage.h"
#include "QtText.h"
#include "SymbolList.h"
#include "Translate.h"
#include "UpdateDataEvent.h"
#include "res/Resource.h"
#include "res/Strings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>

namespace vestrel {

using namespace res;

namespace {

/// The controls a worker disables once its camera is open, in the order they change.
constexpr int kLiveControls[] = {IDC_BUTTON_CAMERA_DECODE, IDC_CHECK_CAMERA_PROPERTY, IDC_CHECK_UTF8,
								 IDC_CHECK_EXT_DECODE_DLL, IDC_CHECK_EXT_VIDEO_DLL};

} // namespace

template <class Call>
auto COrbiskDlg::OnUiThread(Call&& call)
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
	m_strStatus = Tr(kStatusRestartingCamera);
	UpdateData(false);
	if (m_pCameraThread) {
		RequestStop();
		m_pCameraThread = nullptr;
		UpdateStopCamera();
	}
	// Waiting for the old worker's end replaces a fixed pause: two workers never share the camera.
	WaitForWorkerEnd();
	if (m_closing)
		return;
	// The camera worker would end at once without a word; the plug-in finds its own camera.
	if (!m_bExtVideoDll && m_countCameras && m_countCameras() == 0) {
		m_strStatus = Tr(kStatusNoCamera);
		UpdateData(false);
		return;
	}
	m_strStatus.clear();
	UpdateData(false);
	// The frames take the picture area: a still decode's report or list would show over them.
	DropStillDecode();
	m_shownStill = {};
	m_symbolList->ShowSymbols({});
	PlaceSymbolList();
	StartWorker(m_bExtVideoDll ? m_cameraDllWorker : m_directShowWorker);
}

void COrbiskDlg::OnBnClickedCloseCamera()
{
	RequestStop();
	m_pCameraThread = nullptr;
	EnableLiveControls(true);
	UpdateStopCamera();
}

void COrbiskDlg::UpdateStopCamera()
{
	if (QWidget* stop = GetDlgItem(IDC_BUTTON_CLOSE_CAMERA))
		stop->setEnabled(m_pCameraThread != nullptr);
}

void COrbiskDlg::done(int result)
{
	if (m_ending)
		return;
	m_ending = true;
	m_closing = true;
	SaveSettingsOnEnd();
	RequestStop();
	m_pCameraThread = nullptr;
	WaitForWorkerEnd();
	m_ending = false;
	TemplateDialog::done(result);
}

void COrbiskDlg::RequestStop()
{
	m_live.RequestStop();
}

void COrbiskDlg::StartWorker(const WorkerProc& proc)
{
	m_live.Start(proc, *this);
	m_pCameraThread = &m_live.Thread();
	UpdateStopCamera();
}

void COrbiskDlg::WaitForWorkerEnd()
{
	if (!m_live.Joinable())
		return;
	if (!m_live.Ended()) {
		// The end signal crosses threads, so it arrives as a queued call inside this loop even when
		// it is emitted between the check and exec. User input waits, so no handler re-enters.
		QEventLoop loop;
		connect(this, &COrbiskDlg::workerEnded, &loop, &QEventLoop::quit);
		if (!m_live.Ended())
			loop.exec(QEventLoop::ExcludeUserInputEvents);
	}
	// A nested wait may have joined it already.
	m_live.Join();
}

void COrbiskDlg::EnableLiveControls(bool enable)
{
	// A disabled control hands the focus on down the tab order, which ends on the contact line with
	// its whole text selected for the run; the stop button is where a user goes next.
	if (QWidget* focused = focusWidget(); !enable && focused)
		if (std::find(std::begin(kLiveControls), std::end(kLiveControls), IdOf(focused)) != std::end(kLiveControls))
			if (QWidget* stop = GetDlgItem(IDC_BUTTON_CLOSE_CAMERA); stop && stop->isEnabled())
				stop->setFocus(Qt::OtherFocusReason);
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
		m_strStatus = Tr(status);
		OnUpdateDataMessage(false);
	});
}

void COrbiskDlg::ShowMessage(const std::u16string& text)
{
	OnUiThread([this, &text] {
		// A dialog that is ending answers for the user rather than open a box nobody asked for.
		if (m_closing)
			return;
		QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), Tr(text), QMessageBox::Ok, this);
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
	m_live.Post(std::move(report));
}

bool COrbiskDlg::TakeLiveReport()
{
	std::optional<LiveReport> report = m_live.Take();
	if (!report)
		return false;
	if (report->result)
		m_strResult = QString::fromStdU16String(*report->result);
	m_strStatus = Tr(report->status);
	if (PictureArea* area = pictureArea();
		area && !report->picture.empty() && report->drawnWidth > 0 && report->drawnHeight > 0)
		area->ShowPicture(ToQImage(report->picture));
	return true;
}

int COrbiskDlg::PictureAreaHeight() const
{
	const PictureArea* area = pictureArea();
	return area ? area->OuterHeight() : 0;
}

bool COrbiskDlg::StopRequested() const
{
	return m_live.StopRequested();
}

} // namespace vestrel
