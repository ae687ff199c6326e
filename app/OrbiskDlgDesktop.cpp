// The habits of a Linux desktop program that the design's dialog lacked: a window that grows with the picture
// area taking the room, the desktop's shortcuts, a Tab order that follows the layout, and a word on how to start.

#include "OrbiskDlg.h"

#include "PictureArea.h"
#include "PictureRoom.h"
#include "SymbolList.h"
#include "Translate.h"
#include "res/Resource.h"
#include "res/Strings.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>

namespace vestrel {

using namespace res;

namespace {

/// The Tab order: the result, the camera row, the settings below it, the buttons column by column, then the row
/// above the picture.
constexpr int kTabOrder[] = {IDC_EDIT_RESULT,         IDC_COMBO_CAMERA,          IDC_BUTTON_REFRESH_CAMERA,
							 IDC_CHECK_UTF8,          IDC_CHECK_EXT_DECODE_DLL,  IDC_CHECK_EXT_VIDEO_DLL,
							 IDC_BUTTON_CLOSE_CAMERA, IDC_BUTTON_CAMERA_DECODE,  IDC_BUTTON_USAGE,
							 IDC_BUTTON_DECODE_IMAGE, IDC_CHECK_CAMERA_PROPERTY, IDC_BUTTON_COPY,
							 IDC_BUTTON_OPEN_LINK,    IDC_BUTTON_SCAN_SCREEN};

bool HasSelection(const QObject* field)
{
	if (const auto* box = qobject_cast<const QPlainTextEdit*>(field))
		return box->textCursor().hasSelection();
	if (const auto* line = qobject_cast<const QLineEdit*>(field))
		return line->hasSelectedText();
	if (const auto* combo = qobject_cast<const QComboBox*>(field))
		return combo->lineEdit() && combo->lineEdit()->hasSelectedText();
	return false;
}

} // namespace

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

void COrbiskDlg::CreateDesktopHabits()
{
	const auto shortcut = [this](const QKeySequence& key, auto handler) {
		auto* action = new QAction(this);
		action->setShortcut(key);
		action->setShortcutContext(Qt::WindowShortcut);
		connect(action, &QAction::triggered, this, handler);
		addAction(action);
	};
	shortcut(QKeySequence::Open, &COrbiskDlg::OnBnClickedDecodeImage);
	shortcut(QKeySequence::Copy, &COrbiskDlg::OnBnClickedCopy);
	shortcut(QKeySequence::HelpContents, &COrbiskDlg::OnBnClickedUsage);
	// Not QKeySequence::Quit, which is empty where the desktop's key scheme is Windows'.
	shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &QWidget::close);

	// A text field takes Ctrl+C for itself; without a selection it lets the window copy the result.
	if (QWidget* result = GetDlgItem(IDC_EDIT_RESULT))
		result->installEventFilter(this);
	// The camera list may pass keys to its field directly, or its field may have the focus: both are watched.
	if (auto* cameras = qobject_cast<QComboBox*>(GetDlgItem(IDC_COMBO_CAMERA))) {
		cameras->installEventFilter(this);
		if (cameras->lineEdit())
			cameras->lineEdit()->installEventFilter(this);
	}

	QWidget* previous = nullptr;
	for (int id : kTabOrder) {
		QWidget* control = GetDlgItem(id);
		if (previous && control)
			setTabOrder(previous, control);
		previous = control ? control : previous;
	}
	// The contact line can still be clicked and copied from, but Tab passes it by.
	if (QWidget* contact = GetDlgItem(IDC_EDIT_CONTACT))
		contact->setFocusPolicy(Qt::ClickFocus);
	pictureArea()->SetHint(Tr(kHintEmptyPicture));
}

bool COrbiskDlg::eventFilter(QObject* watched, QEvent* event)
{
	if (event->type() != QEvent::ShortcutOverride || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
		return TemplateDialog::eventFilter(watched, event);
	// Accepted, the key goes to the field, which copies its selection; left alone, the window's shortcut runs.
	event->setAccepted(HasSelection(watched));
	return true;
}

void COrbiskDlg::OnCancel() {}

void COrbiskDlg::resizeEvent(QResizeEvent* event)
{
	TemplateDialog::resizeEvent(event);
	PlaceSymbolList();
}

void COrbiskDlg::PlaceSymbolList()
{
	if (!m_room)
		return;
	m_room->Fit(size());
	PictureArea* area = pictureArea();
	if (!m_symbolList || !area || !m_symbolList->Wanted())
		return;
	// The list takes at most a third of the picture's room, scrolling beyond it.
	constexpr int kGap = 4;
	const QRect room = area->geometry();
	const int height = m_symbolList->HeightFor(room.height() / 3);
	area->setGeometry(room.adjusted(0, 0, 0, -(height + kGap)));
	m_symbolList->setGeometry(room.left(), room.bottom() + 1 - height, room.width(), height);
}

void COrbiskDlg::RestoreSettings()
{
	if (m_settingsRestored || !m_openSettings)
		return;
	m_settingsRestored = true;
	const std::unique_ptr<QSettings> settings = m_openSettings();
	if (!settings)
		return;
	if (const QSize size = settings->value(QStringLiteral("window/size")).toSize(); size.isValid())
		resize(size.expandedTo(minimumSize()));
	// The design's box starts clear under a Chinese locale.
	if (!DesignLocale())
		m_bUtf8 = settings->value(QStringLiteral("decode/utf8"), false).toBool();
}

void COrbiskDlg::SaveSettingsOnEnd()
{
	const std::unique_ptr<QSettings> settings = m_openSettings ? m_openSettings() : nullptr;
	if (!settings)
		return;
	settings->setValue(QStringLiteral("window/size"), isMaximized() ? normalGeometry().size() : size());
}

} // namespace vestrel
