// The still-picture procedure of the main dialog (button 1000).

#include "OrbiskDlg.h"

#include "PictureArea.h"
#include "PictureImage.h"
#include "QtText.h"
#include "decode/DecoderPlugin.h"
#include "decode/StillDecode.h"
#include "decode/ThoroughStage.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <climits>

namespace vestrel {

using namespace res;

namespace {

const QString kStoppingLive = ToQString(kStatusStoppingLive);
const QString kNoFileChosen = ToQString(kStatusNoFileChosen);
const QString kDecoded = ToQString(kStatusDecoded);
const QString kNothingFound = ToQString(kStatusNothingFound);

/// Shows the busy cursor for as long as it lives, however the decode ends.
class BusyCursor
{
public:
	BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
	~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
	BusyCursor(const BusyCursor&) = delete;
	BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void COrbiskDlg::OnBnClickedDecodeImage()
{
	UpdateData(true);
	m_strStatus = kStoppingLive;
	UpdateData(false);
	OnBnClickedCloseCamera();
	// No worker may post a frame over this decode's result, so the old one must have ended.
	WaitForWorkerEnd();
	if (m_closing)
		return;
	m_strStatus.clear();
	UpdateData(false);

	const QString path = m_chooseFile(this);
	if (path.isEmpty()) {
		m_strStatus = kNoFileChosen;
		UpdateData(false);
		return;
	}

	const BusyCursor busy;
	// The decode holds this thread: first let the window repaint where the file dialog was.
	QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
	if (m_closing)
		return;

	const DecoderPlugin plugin = m_bExtDecodeDll ? DecoderPlugin::Load() : DecoderPlugin();
	DecodeOptions options{plugin.entry(), BoxTextMode(m_bUtf8)};
	options.choices.thorough = true;
	DecodeStillFile(QFile::encodeName(path).toStdString(), options,
					[this](int attempt, const DecodeOutcome& outcome, const kit::Picture& picture) {
						if (outcome.success()) {
							m_strResult = QString::fromStdU16String(outcome.text);
							m_strStatus = kDecoded;
							// The thorough stage goes beyond the design: the status says which attempt read it.
							if (attempt >= kStillAttempts) {
								const auto thorough = ThoroughAttempts(picture.width(), picture.height());
								const std::size_t index = std::size_t(attempt - kStillAttempts);
								if (index < thorough.size())
									m_strStatus += QStringLiteral(" (%1)").arg(QString::fromUtf8(
										thorough[index].name.data(), qsizetype(thorough[index].name.size())));
							}
						} else {
							m_strResult.clear();
							m_strStatus = kNothingFound;
						}
						UpdateData(false);
						PaintStillPicture(picture);
					});
}

void COrbiskDlg::PaintStillPicture(const kit::Picture& picture)
{
	PictureArea* area = pictureArea();
	if (!area || picture.empty())
		return;
	const uint32_t cy = static_cast<uint32_t>(area->height());
	// Unsigned 32-bit on purpose: the picture keeps its proportions at the area's height.
	const uint32_t cx = cy * picture.width() / picture.height();
	if (cx == 0 || cy == 0)
		return;
	area->ShowPicture(ToQImage(picture), static_cast<int>(std::min<uint32_t>(cx, INT_MAX)), static_cast<int>(cy));
	// The procedure holds the UI thread until it ends, so each attempt is painted at once.
	area->repaint();
}

} // namespace vestrel
