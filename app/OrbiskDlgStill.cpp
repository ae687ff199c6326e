// The still-picture procedure of the main dialog (button 1000), and the same procedure on pictures
// that come from elsewhere (a drop, the clipboard, the screen, the command line).

#include "OrbiskDlg.h"

#include "PictureArea.h"
#include "PictureImage.h"
#include "PictureInput.h"
#include "Translate.h"
#include "decode/DecoderPlugin.h"
#include "decode/StillDecode.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QGuiApplication>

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
	DecodeStillInput(ReadPictureFile(path));
}

void COrbiskDlg::DecodeStillInput(PictureInput input)
{
	const BusyCursor busy;
	if (input.picture.empty()) {
		// The picture could not be had: say why, rather than that it held no code.
		m_strResult.clear();
		m_strStatus = Tr(ReasonStatus(input.reason));
		UpdateData(false);
		return;
	}
	const DecoderPlugin plugin = m_bExtDecodeDll ? DecoderPlugin::Load() : DecoderPlugin();
	DecodeOptions options{plugin.entry(), BoxTextMode(m_bUtf8)};
	options.choices.thorough = true;
	DecodeStillPicture(std::move(input.picture), options,
					   [this](const AttemptReport& attempt, const DecodeOutcome& outcome, const kit::Picture& picture) {
						   if (outcome.success()) {
							   m_strResult = QString::fromStdU16String(DesignText(outcome));
							   m_strStatus = Tr(kStatusDecoded);
							   // The thorough stage goes beyond the design: the status says which attempt read it.
							   if (!attempt.name.empty())
								   m_strStatus += QStringLiteral(" (%1)").arg(
									   QString::fromUtf8(attempt.name.data(), qsizetype(attempt.name.size())));
						   } else {
							   m_strResult.clear();
							   m_strStatus = Tr(kStatusNothingFound);
						   }
						   UpdateData(false);
						   PaintStillPicture(picture, outcome.points);
					   });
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
