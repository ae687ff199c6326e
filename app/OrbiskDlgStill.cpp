// The still-picture procedure of the main dialog (button 1000), and the same procedure on pictures
// that come from elsewhere (a drop, the clipboard, the screen, the command line). It runs on a worker so the
// window stays responsive; what it reports comes back as queued calls, dropped once a newer decode is asked for.

#include "OrbiskDlg.h"

#include "PictureArea.h"
#include "PictureImage.h"
#include "PictureInput.h"
#include "SymbolList.h"
#include "SymbolWords.h"
#include "Translate.h"
#include "decode/DecodeOutcome.h"
#include "decode/DecoderPlugin.h"
#include "decode/MarkPoint.h"
#include "kit/PixelView.h"
#include "res/Strings.h"
#include "search/FindInInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>

#include <new>

namespace vestrel {

using namespace res;

/// What one attempt showed, made ready for the UI thread on the worker.
struct COrbiskDlg::StillAttemptShown
{
	QImage picture;
	bool success = false;
	QString text;
	QString symbology;
	QString attemptName;
};

/// The end of a run: the search's answer and the picture it loaded.
struct COrbiskDlg::StillEnd
{
	SearchResult result;
	std::shared_ptr<const kit::Picture> picture;
	bool pluginMissing = false;
};

namespace {

QString UpToZero(const std::u16string& text)
{
	return QString::fromStdU16String(text.substr(0, text.find(u'\0')));
}

InputPicture NoMemory()
{
	return {{}, {kit::InputReason::PictureTooLarge, "not enough memory"}};
}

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
	if (m_closing)
		return;
	// As vestrel-cli reads a file: looked at before opening, never waiting on a FIFO or device. "-" is a file here.
	const std::string name = QFile::encodeName(path).toStdString();
	DecodeStill([name] { return LoadFile(name == "-" ? "./-" : name); });
}

void COrbiskDlg::DecodeStillImage(const QImage& image)
{
	DecodeStill([image] {
		const std::optional<QByteArray> bitmap = BitmapOf(image);
		if (!bitmap)
			return NoMemory();
		return LoadBytes(std::span(reinterpret_cast<const uint8_t*>(bitmap->constData()), std::size_t(bitmap->size())));
	});
}

bool COrbiskDlg::DesignLocale() const
{
	return SpeaksDesignLanguage();
}

void COrbiskDlg::DecodeStill(StillInput input)
{
	m_shownStill = input;
	const unsigned generation = ++m_stillGeneration;
	m_stillRunning = true;
	if (!m_busyCursor) {
		QGuiApplication::setOverrideCursor(Qt::WaitCursor);
		m_busyCursor = true;
	}
	m_stillPicture.reset();
	m_statusTipFor.clear();
	m_symbolList->ShowSymbols({});
	PlaceSymbolList();

	const bool design = DesignLocale();
	auto plugin = std::make_shared<DecoderPlugin>(m_bExtDecodeDll ? DecoderPlugin::Load() : DecoderPlugin());
	// Outside a Chinese locale the clear box means the command line's choice: a declared set, else a guess.
	const TextMode mode = design ? BoxTextMode(m_bUtf8) : m_bUtf8 ? TextMode::Utf8 : TextMode::Auto;
	SearchOptions options{{plugin->entry(), mode}, true, false, {}};
	options.decode.choices.thorough = true;
	const bool pluginMissing = m_bExtDecodeDll && !*plugin;
	if (!design) {
		m_strStatus = Tr(kStatusDecoding);
		UpdateData(false);
	}

	m_still.Submit([this, generation, input = std::move(input), options, plugin, pluginMissing]() mutable {
		const auto post = [this, generation](auto&& show) {
			{
				const std::lock_guard lock(m_stillMutex);
				m_stillReports.push_back([this, generation, show = std::forward<decltype(show)>(show)] {
					if (generation == m_stillGeneration)
						show();
				});
			}
			QMetaObject::invokeMethod(this, "TakeStillReports", Qt::QueuedConnection);
		};
		// The first symbol ends the design's procedure; the passes after it, each over a picture with the symbols
		// found painted out, are not shown.
		bool read = false;
		options.observer = [&](const AttemptReport& attempt, const DecodeOutcome& outcome,
							   const kit::Picture& picture) {
			if (read)
				return;
			read = outcome.success();
			StillAttemptShown shown{picture.empty() ? QImage() : ToQImageWithMarks(picture, outcome.points), read,
									UpToZero(outcome.text), SymbologyName(outcome.format),
									QString::fromUtf8(attempt.name.data(), qsizetype(attempt.name.size()))};
			post([this, shown = std::move(shown)] { ShowStillAttempt(shown); });
		};
		StillEnd end;
		end.pluginMissing = pluginMissing;
		try {
			InputPicture loaded = input();
			if (!loaded.failure)
				end.picture = std::make_shared<const kit::Picture>(loaded.picture.Copy());
			end.result = FindInInput(std::move(loaded), options);
		} catch (const std::bad_alloc&) {
			end.result = {};
			end.result.failure = {FailureReason::PictureTooLarge, "not enough memory"};
		}
		post([this, end = std::move(end)] { ShowStillEnd(end); });
	});
}

void COrbiskDlg::TakeStillReports()
{
	std::vector<std::function<void()>> reports;
	{
		const std::lock_guard lock(m_stillMutex);
		reports.swap(m_stillReports);
	}
	for (const std::function<void()>& report : reports)
		report();
}

void COrbiskDlg::ShowStillAttempt(const StillAttemptShown& shown)
{
	const bool design = DesignLocale();
	if (shown.success) {
		m_strResult = shown.text;
		m_strStatus = design ? Tr(kStatusDecoded) : Tr(kStatusDecodedSymbology).arg(shown.symbology);
		// The thorough stage goes beyond the design: the status line's tooltip says which attempt read it.
		m_statusTipFor = m_strStatus;
		m_statusTip = shown.attemptName;
	} else {
		m_strResult.clear();
		// The design says so after every attempt; outside a Chinese locale the line says the decode goes on.
		m_strStatus = design ? Tr(kStatusNothingFound) : Tr(kStatusDecoding);
	}
	UpdateData(false);
	if (PictureArea* area = pictureArea(); area && !shown.picture.isNull())
		area->ShowPicture(shown.picture);
}

void COrbiskDlg::ShowStillEnd(const StillEnd& end)
{
	DropStillDecode();
	const bool design = DesignLocale();
	const std::vector<FoundSymbol>& found = end.result.symbols;
	if (end.result.attempts.empty()) {
		// The picture could not be had: say why, rather than that it held no code.
		m_strResult.clear();
		m_strStatus = Tr(ReasonStatus(end.result.failure.reason));
		UpdateData(false);
	} else if (!design) {
		// Under a Chinese locale the last attempt's status stays, as designed.
		if (found.empty())
			m_strStatus = Tr(kStatusNothingFound);
		else if (found.size() == 1)
			m_strStatus = Tr(kStatusDecodedSymbology).arg(SymbologyName(found.front().format));
		else
			m_strStatus = Tr(kStatusDecodedOfMany).arg(SymbologyName(found.front().format)).arg(found.size());
		if (end.pluginMissing)
			m_strStatus = Tr(kStatusPluginMissing).arg(m_strStatus);
		if (!found.empty())
			m_statusTipFor = m_strStatus;
		UpdateData(false);
	}
	// A text refused by a check says so, in every locale: nothing found is not the whole truth then.
	if (found.empty() && !end.result.attempts.empty()) {
		if (const std::string refused = LastRefusal(end.result); !refused.empty()) {
			m_statusTipFor = m_strStatus;
			m_statusTip = Tr(kTipTextRefused).arg(QString::fromStdString(refused));
			UpdateData(false);
		}
	}

	m_stillPicture = end.picture;
	std::vector<ListedSymbol> rows;
	for (const FoundSymbol& symbol : found)
		rows.push_back({SymbologyName(symbol.format), UpToZero(symbol.text), symbol.points});
	// The first row is the design's reading, which the result box shows already.
	if (!rows.empty())
		rows.front().text = m_strResult;
	m_symbolList->ShowSymbols(std::move(rows));
	PlaceSymbolList();
}

void COrbiskDlg::DropStillDecode()
{
	++m_stillGeneration;
	m_stillRunning = false;
	if (m_busyCursor) {
		QGuiApplication::restoreOverrideCursor();
		m_busyCursor = false;
	}
}

void COrbiskDlg::ShowListedSymbol(int row)
{
	const auto& symbols = m_symbolList->symbols();
	if (row < 0 || row >= int(symbols.size()))
		return;
	UpdateData(true);
	m_strResult = symbols[std::size_t(row)].text;
	UpdateData(false);
	PictureArea* area = pictureArea();
	if (!area || !m_stillPicture || m_stillPicture->empty())
		return;
	kit::Picture marked = m_stillPicture->Copy();
	MarkPoints(kit::WritableTopDownView(marked), symbols[std::size_t(row)].points);
	area->ShowPicture(ToQImageWithMarks(marked, symbols[std::size_t(row)].points));
}

void COrbiskDlg::OnBnClickedUtf8()
{
	UpdateData(true);
	if (!DesignLocale())
		if (const std::unique_ptr<QSettings> settings = m_openSettings ? m_openSettings() : nullptr)
			settings->setValue(QStringLiteral("decode/utf8"), m_bUtf8);
	// The shown picture, read again under the new choice; a live run reads its frames with it already.
	if (m_shownStill && !m_pCameraThread && !m_closing)
		DecodeStill(m_shownStill);
}

} // namespace vestrel
