// What the Linux window adds to the design's dialog: drop, paste, the screen scan, a picture named
// at start, and Copy / Open link beside the result. Every picture goes through the still procedure.

#include "OrbiskDlg.h"

#include "ScreenCapture.h"
#include "SymbolList.h"
#include "SymbolWords.h"
#include "Translate.h"
#include "res/DialogTemplates.h"
#include "res/Strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace vestrel {

using namespace res;

namespace {

/// Time for the compositor to take the hidden window off the screen before it is taken.
constexpr int kHideSettleMs = 300;

/// The one local file a drop or a copy names, from its URI list or a file:// text; empty otherwise.
QString OneLocalFile(const QMimeData& data)
{
	QList<QUrl> urls = data.urls();
	if (urls.isEmpty() && data.hasText())
		urls = {QUrl(data.text().trimmed())};
	if (urls.size() != 1 || !urls.front().isLocalFile())
		return {};
	return urls.front().toLocalFile();
}

bool HoldsPicture(const QMimeData& data)
{
	return data.hasImage() || !OneLocalFile(data).isEmpty();
}

} // namespace

void COrbiskDlg::CreateExtensions()
{
	for (const ControlTemplate& control : kMainDialogExtraControls)
		AddControl(control);
	const auto button = [this](int id) { return qobject_cast<QAbstractButton*>(GetDlgItem(id)); };
	connect(button(IDC_BUTTON_COPY), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedCopy);
	connect(button(IDC_BUTTON_OPEN_LINK), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedOpenLink);
	connect(button(IDC_BUTTON_SCAN_SCREEN), &QAbstractButton::clicked, this, &COrbiskDlg::OnBnClickedScanScreen);

	auto* paste = new QAction(Tr(kMenuPastePicture), this);
	paste->setShortcut(QKeySequence::Paste);
	paste->setShortcutContext(Qt::WindowShortcut);
	connect(paste, &QAction::triggered, this, &COrbiskDlg::OnPastePicture);
	addAction(paste);
	m_pasteAction = paste;
	auto* scan = new QAction(Tr(kMenuScanScreen), this);
	connect(scan, &QAction::triggered, this, &COrbiskDlg::OnBnClickedScanScreen);
	m_scanAction = scan;

	m_symbolList = new SymbolList(this);
	connect(m_symbolList, &SymbolList::chosen, this, &COrbiskDlg::ShowListedSymbol);
	connect(m_symbolList, &SymbolList::copyRequested, this, [this](int row) {
		ShowListedSymbol(row);
		OnBnClickedCopy();
	});
	connect(m_symbolList, &SymbolList::openRequested, this, [this](int row) {
		const auto& symbols = m_symbolList->symbols();
		if (row >= 0 && row < int(symbols.size()) && m_openUrl)
			if (const QUrl link = WebAddress(symbols[std::size_t(row)].text); link.isValid())
				m_openUrl(link);
	});
	// The design left the camera list without a word: the empty list and its tooltip say what it is for.
	if (auto* cameras = qobject_cast<QComboBox*>(GetDlgItem(IDC_COMBO_CAMERA))) {
		const QString label = Tr(kLabelCamera);
		cameras->setToolTip(label);
		cameras->setAccessibleName(label);
		if (cameras->lineEdit())
			cameras->lineEdit()->setPlaceholderText(label);
	}

	setAcceptDrops(true);
	m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
	m_takeScreen = [] { return TakeScreenshot(); };
	UpdateResultActions();
}

void COrbiskDlg::UpdateResultActions()
{
	if (QWidget* copy = GetDlgItem(IDC_BUTTON_COPY))
		copy->setEnabled(!m_strResult.isEmpty());
	if (QWidget* open = GetDlgItem(IDC_BUTTON_OPEN_LINK)) {
		const QUrl link = ResultLink();
		open->setEnabled(link.isValid());
		open->setToolTip(link.isValid() ? link.toString() : QString());
	}
}

QUrl COrbiskDlg::ResultLink() const
{
	return WebAddress(m_strResult);
}

void COrbiskDlg::OnBnClickedCopy()
{
	if (m_strResult.isEmpty())
		return;
	QGuiApplication::clipboard()->setText(m_strResult);
	// Saved first, so that the loading exchange keeps a tick not yet saved.
	UpdateData(true);
	m_strStatus = Tr(kStatusCopied);
	UpdateData(false);
}

void COrbiskDlg::OnBnClickedOpenLink()
{
	if (const QUrl link = ResultLink(); link.isValid() && m_openUrl)
		m_openUrl(link);
}

void COrbiskDlg::DecodePictureFile(const QString& path)
{
	if (StopLiveForStill())
		DecodeStillFileAt(path);
}

bool COrbiskDlg::DecodeMimeData(const QMimeData& data)
{
	// A browser's "copy image" may name its web address too: the picture itself comes first.
	if (data.hasImage()) {
		DecodeStillImage(qvariant_cast<QImage>(data.imageData()));
		return true;
	}
	if (const QString file = OneLocalFile(data); !file.isEmpty()) {
		DecodeStillFileAt(file);
		return true;
	}
	return false;
}

void COrbiskDlg::OnPastePicture()
{
	if (!StopLiveForStill())
		return;
	const QMimeData* data = QGuiApplication::clipboard()->mimeData();
	if (!data || !DecodeMimeData(*data)) {
		m_strStatus = Tr(kStatusNoPictureOnClipboard);
		UpdateData(false);
	}
}

void COrbiskDlg::dragEnterEvent(QDragEnterEvent* event)
{
	if (HoldsPicture(*event->mimeData()))
		event->acceptProposedAction();
}

void COrbiskDlg::dropEvent(QDropEvent* event)
{
	if (!HoldsPicture(*event->mimeData()))
		return;
	event->acceptProposedAction();
	// The drop's data lives only as long as the event; the decode may serve events meanwhile.
	const QString file = OneLocalFile(*event->mimeData());
	const QImage image =
		event->mimeData()->hasImage() ? qvariant_cast<QImage>(event->mimeData()->imageData()) : QImage();
	// Decoded once the drop is over, so the dragging program is not held meanwhile.
	QTimer::singleShot(0, this, [this, file, image] {
		if (!StopLiveForStill())
			return;
		if (!image.isNull())
			DecodeStillImage(image);
		else
			DecodeStillFileAt(file);
	});
}

void COrbiskDlg::OnBnClickedScanScreen()
{
	if (!StopLiveForStill() || !m_takeScreen)
		return;
	const bool wasVisible = isVisible();
	// QWidget's own hide and show: QDialog's would end the modal run.
	QWidget::setVisible(false);
	if (wasVisible) {
		QEventLoop settle;
		QTimer::singleShot(kHideSettleMs, &settle, &QEventLoop::quit);
		settle.exec(QEventLoop::ExcludeUserInputEvents);
	}
	const ScreenShot shot = m_takeScreen();
	if (wasVisible) {
		QWidget::setVisible(true);
		raise();
		activateWindow();
	}
	if (m_closing)
		return;
	if (!shot.file.isEmpty())
		DecodeStillFileAt(shot.file);
	else if (!shot.image.isNull())
		DecodeStillImage(shot.image);
	else {
		m_strStatus = Tr(shot.cancelled ? kStatusScreenCancelled : kStatusScreenFailed);
		UpdateData(false);
	}
}

} // namespace vestrel
