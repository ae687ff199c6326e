#include "OrbiskDlg.h"

#include "AboutDlg.h"
#include "AppIcon.h"
#include "DataExchange.h"
#include "PictureArea.h"
#include "PictureRoom.h"
#include "QtText.h"
#include "Translate.h"
#include "UpdateDataEvent.h"
#include "camera/CameraDS.h"
#include "live/LiveWorkers.h"
#include "res/Strings.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QSettings>

#include <memory>

namespace vestrel {

using namespace res;

namespace {

QString ChooseFileToOpen(QWidget* parent)
{
	// Pictures first. "*.*" only matches names with a dot here, so the all-files filter shows that
	// text but matches everything.
	const QString filters = Tr(kFileFilterPictures) + QStringLiteral(";;") + Tr(kFileFilterAll);
	return QFileDialog::getOpenFileName(parent, QString(), QString(), filters, nullptr,
										QFileDialog::HideNameFilterDetails);
}

} // namespace

COrbiskDlg::COrbiskDlg(QWidget* parent)
	: TemplateDialog(kMainDialog, parent), m_hIcon(AppIcon()),
	  m_live(
		  // One posted update serves the waiting report, so a UI that falls behind merges frames
		  // instead of queueing their pictures.
		  [this] { QCoreApplication::postEvent(this, std::make_unique<UpdateDataEvent>(false, true).release()); },
		  [this] { emit workerEnded(); }),
	  m_runModal([](QDialog& dialog) { return dialog.exec(); }), m_chooseFile(ChooseFileToOpen),
	  m_directShowWorker([](LiveDialog& dialog) { DirectShowDecodeThread(dialog); }),
	  m_cameraDllWorker([](LiveDialog& dialog) { CameraDllDecodeThread(dialog); }),
	  m_countCameras([] { return CCameraDS::DeviceCount(); }),
	  m_openSettings([] { return std::make_unique<QSettings>(QStringLiteral("vestrel"), QStringLiteral("vestrel")); })
{
	ConnectMessageMap();
	CreateExtensions();
	CreateRoom();
	CreateDesktopHabits();
}

COrbiskDlg::~COrbiskDlg()
{
	// The workers hold a reference to this dialog: they must be gone before any member is.
	m_closing = true;
	m_still.Stop();
	DropStillDecode();
	RequestStop();
	WaitForWorkerEnd();
}

void COrbiskDlg::ConnectMessageMap()
{
	const auto button = [this](int id) { return qobject_cast<QAbstractButton*>(GetDlgItem(id)); };
	connect(button(IDC_BUTTON_DECODE_IMAGE), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedDecodeImage);
	connect(button(IDC_BUTTON_CAMERA_DECODE), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedCameraDecode);
	connect(button(IDC_CHECK_UTF8), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedUtf8);
	connect(button(IDC_BUTTON_CLOSE_CAMERA), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedCloseCamera);
	connect(button(IDC_BUTTON_USAGE), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedUsage);
	connect(button(IDC_BUTTON_REFRESH_CAMERA), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedRefreshCamera);
}

void COrbiskDlg::DoDataExchange(bool save)
{
	DDX_Text(save, GetDlgItem(IDC_EDIT_RESULT), m_strResult);
	DDX_Text(save, GetDlgItem(IDC_STATIC_STATUS), m_strStatus);
	DDX_Check(save, GetDlgItem(IDC_CHECK_UTF8), m_bUtf8);
	DDX_Text(save, GetDlgItem(IDC_EDIT_CONTACT), m_strContact);
	DDX_Check(save, GetDlgItem(IDC_CHECK_CAMERA_PROPERTY), m_bCameraProperty);
	DDX_Check(save, GetDlgItem(IDC_CHECK_EXT_DECODE_DLL), m_bExtDecodeDll);
	DDX_CBString(save, GetDlgItem(IDC_COMBO_CAMERA), m_strCameraName);
	DDX_Control(GetDlgItem(IDC_COMBO_CAMERA), m_cameraList);
	DDX_Check(save, GetDlgItem(IDC_CHECK_EXT_VIDEO_DLL), m_bExtVideoDll);
	if (!save) {
		UpdateResultActions();
		// An extension: the tooltip names the attempt that read the symbol, while the line says it was read.
		if (QWidget* status = GetDlgItem(IDC_STATIC_STATUS))
			status->setToolTip(!m_statusTipFor.isEmpty() && m_strStatus == m_statusTipFor ? m_statusTip : QString());
	}
}

bool COrbiskDlg::OnInitDialog()
{
	TemplateDialog::OnInitDialog();

	if (!m_systemMenu) {
		m_systemMenu = new QMenu(this);
		// The Linux window's entries come first, so the about entry keeps its place at the end.
		m_systemMenu->addAction(m_pasteAction);
		m_systemMenu->addAction(m_scanAction);
		const QString about = Tr(kStringAboutBox);
		if (!about.isEmpty()) {
			m_systemMenu->addSeparator();
			connect(m_systemMenu->addAction(about), &QAction::triggered, this,
					[this] { OnSysCommand(IDM_ABOUTBOX, 0); });
		}
	}

	setWindowIcon(m_hIcon);
	m_strContact = Tr(kContactPrefix) + ToQString(kMakerEmail);
	m_bCameraProperty = true;
	RestoreSettings();
	UpdateData(false);
	OnBnClickedRefreshCamera();
	UpdateStopCamera();
	m_refreshSpeaks = true;
	return true;
}

bool COrbiskDlg::PreTranslateMessage(QEvent* msg)
{
	if (!msg || msg->type() != WM_UPDATEDATA)
		return false;
	UpdateData(static_cast<UpdateDataEvent*>(msg)->saveAndValidate());
	return true;
}

long COrbiskDlg::OnUpdateDataMessage(bool saveAndValidate)
{
	UpdateData(saveAndValidate);
	return 0;
}

bool COrbiskDlg::event(QEvent* event)
{
	if (event->type() != WM_UPDATEDATA)
		return TemplateDialog::event(event);
	// A posted update passes the message loop, where it is exchanged; the handler serves what that leaves.
	auto& update = static_cast<UpdateDataEvent&>(*event);
	if (update.fromWorker() && !TakeLiveReport())
		return true;
	if (!PreTranslateMessage(&update))
		OnUpdateDataMessage(update.saveAndValidate());
	return true;
}

void COrbiskDlg::PostUpdateData(bool saveAndValidate)
{
	QCoreApplication::postEvent(this, std::make_unique<UpdateDataEvent>(saveAndValidate).release());
}

void COrbiskDlg::OnSysCommand(unsigned nID, qint64)
{
	if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
		CAboutDlg about(nullptr, CAboutDlg::Content::About);
		m_runModal(about);
		return;
	}
	// Every other command is the window manager's, which has served it already.
}

void COrbiskDlg::contextMenuEvent(QContextMenuEvent* event)
{
	if (m_systemMenu && !m_systemMenu->isEmpty())
		m_systemMenu->exec(event->globalPos());
}

void COrbiskDlg::OnBnClickedUsage()
{
	CAboutDlg about;
	m_runModal(about);
}

void COrbiskDlg::OnBnClickedRefreshCamera()
{
	if (!m_cameraList)
		return;
	while (m_cameraList->count() > 0)
		m_cameraList->removeItem(0);
	const int count = CCameraDS::DeviceCount();
	for (int i = 0; i < count; ++i) {
		const std::u16string name = CCameraDS::DeviceName(i);
		if (!name.empty())
			m_cameraList->addItem(QString::fromStdU16String(name));
	}
	if (m_cameraList->count() > 0)
		m_cameraList->setCurrentIndex(0);
	// An extension beyond the design: the status line says what the list now holds. Not at start, where the
	// status line stays empty as designed.
	if (m_refreshSpeaks) {
		m_strStatus = Tr(kStatusCamerasFound).arg(m_cameraList->count());
		if (QWidget* status = GetDlgItem(IDC_STATIC_STATUS))
			DDX_Text(false, status, m_strStatus);
	}
}

void COrbiskDlg::OnClose()
{
	m_closing = true;
	OnBnClickedCloseCamera();
	WaitForWorkerEnd();
}

void COrbiskDlg::closeEvent(QCloseEvent* event)
{
	OnClose();
	TemplateDialog::closeEvent(event);
}

PictureArea* COrbiskDlg::pictureArea() const
{
	return qobject_cast<PictureArea*>(GetDlgItem(IDC_STATIC_PICTURE));
}

} // namespace vestrel
