// The still-picture procedure of the main dialog (button 1000), and the same procedure on pictures
// that come from elsewhere (a drop, the clipboard, the screen, the command line).

#include "OrbiskDlg.h"

#include "PictureArea.h"
#include "PictureImage.h"
#include "PictureInput.h"
#include "Translate.h"
#include "decode/DecodeOutcome.h"
#include "decode/DecoderPlugin.h"
#include "res/Strings.h"
#include "search/FindInInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <new>

namespace vestrel {

using namespace res;

namespace {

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

bool COrbiskDlg::StopLiveForStill()
{
	UpdateData(true);
	m_strStatus = Tr(kStatusStoppingLive);
	UpdateData(false);
	OnBnClickedCloseCamera();
	// No worker may post a frame over this decode's result, so the old one must have ended.
	WaitForWorkerEnd();
	if (m_closing)
		return false;
	m_strStatus.clear();
	UpdateData(false);
	return true;
}

void COrbiskDlg::OnBnClickedDecodeImage()
{
	if (!StopLiveForStill())
		return;
	const QString path = m_chooseFile(this);
	if (path.isEmpty()) {
		m_strStatus = Tr(kStatusNoFileChosen);
		UpdateData(false);
		return;
	}
	DecodeStillFileAt(path);
}

void COrbiskDlg::DecodeStillFileAt(const QString& path)
{
	const BusyCursor busy;
	// The decode holds this thread: first let the window repaint where the file dialog was.
	QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
	if (m_closing)
		return;
	// As vestrel-cli reads a file: looked at before opening, never waiting on a FIFO or device. "-" is a file here.
	const std::string name = QFile::encodeName(path).toStdString();
	DecodeStill([&name](const SearchOptions& options) { return FindInFile(name == "-" ? "./-" : name, options); });
}

void COrbiskDlg::DecodeStillImage(const QImage& image)
{
	const std::optional<QByteArray> bitmap = BitmapOf(image);
	DecodeStill([&bitmap](const SearchOptions& options) {
		if (!bitmap) {
			SearchResult refused;
			refused.failure = {FailureReason::PictureTooLarge, "not enough memory"};
			return refused;
		}
		return FindInBytes(
			std::span(reinterpret_cast<const uint8_t*>(bitmap->constData()), std::size_t(bitmap->size())), options);
	});
}

void COrbiskDlg::DecodeStill(const std::function<SearchResult(const SearchOptions&)>& find)
{
	const BusyCursor busy;
	const DecoderPlugin plugin = m_bExtDecodeDll ? DecoderPlugin::Load() : DecoderPlugin();
	SearchOptions options{{plugin.entry(), BoxTextMode(m_bUtf8)}, false, false, {}};
	options.decode.choices.thorough = true;
	options.observer = [this](const AttemptReport& attempt, const DecodeOutcome& outcome, const kit::Picture& picture) {
		if (outcome.success()) {
			m_strResult = QString::fromStdU16String(DesignText(outcome));
			m_strStatus = Tr(kStatusDecoded);
			// The thorough stage goes beyond the design: the status says which attempt read it.
			if (!attempt.name.empty())
				m_strStatus +=
					QStringLiteral(" (%1)").arg(QString::fromUtf8(attempt.name.data(), qsizetype(attempt.name.size())));
		} else {
			m_strResult.clear();
			m_strStatus = Tr(kStatusNothingFound);
		}
		UpdateData(false);
		PaintStillPicture(picture, outcome.points);
	};
	SearchResult found;
	try {
		found = find(options);
	} catch (const std::bad_alloc&) {
		found.failure = {FailureReason::PictureTooLarge, "not enough memory"};
	}
	if (found.attempts.empty()) {
		// The picture could not be had: say why, rather than that it held no code.
		m_strResult.clear();
		m_strStatus = Tr(ReasonStatus(found.failure.reason));
		UpdateData(false);
	}
}

void COrbiskDlg::PaintStillPicture(const kit::Picture& picture, const std::vector<MarkedPoint>& marks)
{
	PictureArea* area = pictureArea();
	if (!area || picture.empty())
		return;
	area->ShowPicture(ToQImageWithMarks(picture, marks));
	// The procedure holds the UI thread until it ends, so each attempt is painted at once.
	area->repaint();
}

} // namespace vestrel
