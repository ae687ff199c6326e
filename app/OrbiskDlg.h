#pragma once
// The main dialog: settings, result and status, the picture area, and the meeting point with the
// live-decoding worker.

#include "StillWorker.h"
#include "TemplateDialog.h"
#include "decode/MarkedPoint.h"
#include "live/LiveDecoding.h"
#include "live/LiveDialog.h"

#include <QIcon>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QImage;
class QMenu;
class QMimeData;
class QSettings;
class QUrl;

namespace vestrel::kit {
class Picture;
}

namespace vestrel {

class PictureArea;
class PictureRoom;
class UpdateDataEvent;
struct InputPicture;
struct ScreenShot;
class SymbolList;
struct SearchOptions;
struct SearchResult;

/// Template 102. Handlers run on the UI thread; the worker reaches the dialog only through the
/// LiveDialog interface, whose blocking calls are served on the UI thread.
class COrbiskDlg : public TemplateDialog, public LiveDialog
{
	Q_OBJECT
public:
	/// Runs a modal dialog and returns its result; tests replace it to close dialogs themselves.
	using ModalRunner = std::function<int(QDialog&)>;
	/// Asks for the picture file; an empty path means cancelled.
	using FileChooser = std::function<QString(QWidget* parent)>;
	/// A live-decoding worker procedure.
	using WorkerProc = std::function<void(LiveDialog&)>;
	/// Opens a web address in the desktop's browser; false when nothing could open it.
	using UrlOpener = std::function<bool(const QUrl&)>;
	/// Takes a screenshot while the window is hidden: the portal, else Qt's grab of the screens.
	using ScreenTaker = std::function<ScreenShot()>;
	/// How many cameras the system has.
	using CameraCounter = std::function<int()>;
	/// The store that remembers the window's size and the UTF8 choice between runs.
	using SettingsOpener = std::function<std::unique_ptr<QSettings>()>;

	explicit COrbiskDlg(QWidget* parent = nullptr);
	~COrbiskDlg() override;

	// Members in construction order; the bound ones are exchanged by DoDataExchange.
	QIcon m_hIcon;       ///< icon 128, the window icon
	QString m_strResult; ///< edit 1002
	/// Live decoding's worker, stop request and waiting report; declared before the members that
	/// read it, and ended (the worker joined) before any other member goes.
	LiveDecoding m_live;
	const std::jthread* m_pCameraThread = nullptr; ///< set by a start, emptied by a stop; only compared with null
	const StopRequestView m_bStopCamera{m_live};   ///< the worker's stop request
	bool m_bUtf8 = false;                          ///< check box 1005
	QString m_strStatus;                           ///< static 1003
	QString m_strContact;                          ///< edit 1006
	bool m_bCameraProperty = false;                ///< check box 1008
	bool m_bExtDecodeDll = false;                  ///< check box 1009
	bool m_bExtVideoDll = false;                   ///< check box 1013
	QString m_strCameraName;                       ///< combo box 1011, text of its edit field
	QComboBox* m_cameraList = nullptr;             ///< combo box 1011, bound at the first exchange

	// Replaceable for tests; the defaults are the real dialogs and workers.
	ModalRunner m_runModal;        ///< runs the about box, message boxes and the frame-size dialog
	FileChooser m_chooseFile;      ///< the open-file dialog of the still decode
	WorkerProc m_directShowWorker; ///< the camera-device worker
	WorkerProc m_cameraDllWorker;  ///< the camera plug-in worker
	UrlOpener m_openUrl;           ///< the "Open link" button's browser
	ScreenTaker m_takeScreen;      ///< the screen scan's screenshot
	CameraCounter m_countCameras;  ///< asked before Camera scan starts the camera worker
	SettingsOpener m_openSettings; ///< the user's settings; read when the window is first shown

	// Handlers (the message map).
	/// A window command; 16 to 31 open the about box.
	void OnSysCommand(unsigned nID, qint64 lParam);
	/// Button 1000: stops live decoding, asks for a picture file and decodes it at up to five scales.
	void OnBnClickedDecodeImage();
	/// The close box or Alt+F4: stops live decoding and waits for the worker before the dialog ends.
	void OnClose();
	/// Button 1004: stops a previous worker, waits for its end and starts a new one.
	void OnBnClickedCameraDecode();
	/// Check box 1005: reads the shown picture again under the new choice (and remembers it outside a Chinese
	/// locale).
	void OnBnClickedUtf8();
	/// WM_UPDATEDATA: the exchange in the requested direction.
	long OnUpdateDataMessage(bool saveAndValidate);
	/// Button 1007: asks the worker to stop and enables the live controls; never waits.
	void OnBnClickedCloseCamera();
	/// Button 1010: the about and usage box.
	void OnBnClickedUsage();
	/// Button 1012: fills the camera list anew and selects the first entry.
	void OnBnClickedRefreshCamera();

	// Linux extensions beyond the design: more ways to a picture, and acting on the result. Each
	// stops a live run first and then runs the still procedure, as button 1000 does.
	/// Decodes a picture file given at start or dropped on the window.
	void DecodePictureFile(const QString& path);
	/// Ctrl+V and the window menu: a picture on the clipboard, or a copied picture file.
	void OnPastePicture();
	/// A picture, or one picture file, from a clipboard or a drop; false when it holds neither.
	bool DecodeMimeData(const QMimeData& data);
	/// Button and menu entry "屏幕识别": hides the window, takes the screen and decodes it.
	void OnBnClickedScanScreen();
	/// Button "复制": the result text onto the clipboard.
	void OnBnClickedCopy();
	/// Button "打开链接": the result, a web address, in the desktop's browser.
	void OnBnClickedOpenLink();
	/// The result as a web address (http or https, nothing else in the box); empty when it is none.
	QUrl ResultLink() const;

	/// Sees every posted WM_UPDATEDATA before the handler and exchanges it, so the handler serves sent ones only;
	/// true when it took the message.
	bool PreTranslateMessage(QEvent* msg);

	/// WM_UPDATEDATA posted: the exchange runs later on the UI thread, from any thread.
	void PostUpdateData(bool saveAndValidate);
	/// WM_UPDATEDATA sent: runs the exchange on the UI thread and returns when it is done.
	void SendUpdateData(bool saveAndValidate);

	/// The picture area, control 1001.
	PictureArea* pictureArea() const;
	/// The list of every symbol the shown still picture holds.
	SymbolList* symbolList() const { return m_symbolList; }
	/// Whether a still decode is under way (its result not shown yet).
	bool StillDecoding() const { return m_stillRunning; }
	/// The window menu that offers the about entry (there is no system menu to extend).
	QMenu* systemMenu() const { return m_systemMenu; }

	// LiveDialog, for the worker thread.
	LiveSettings SaveSettings() override;
	int CameraSelection() override;
	void ShowStatus(const std::u16string& status) override;
	void ShowMessage(const std::u16string& text) override;
	void DisableLiveControls() override;
	int ChooseFrameSize(const std::vector<std::pair<int, int>>& sizes, int current) override;
	void PostLiveReport(LiveReport report) override;
	int PictureAreaHeight() const override;
	bool StopRequested() const override;

	/// Ends the dialog, first stopping a live worker and waiting for its end.
	void done(int result) override;

signals:
	/// Emitted on the worker thread when a worker procedure has returned.
	void workerEnded();

protected:
	void DoDataExchange(bool saveAndValidate) override;
	bool OnInitDialog() override;
	bool event(QEvent* event) override;
	void closeEvent(QCloseEvent* event) override;
	void contextMenuEvent(QContextMenuEvent* event) override;
	void dragEnterEvent(QDragEnterEvent* event) override;
	void dropEvent(QDropEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	bool eventFilter(QObject* watched, QEvent* event) override;
	/// Escape: nothing. A desktop program closes with its close button or Ctrl+Q only.
	void OnCancel() override;

private:
	void ConnectMessageMap();
	/// The controls, menu entries and shortcut the Linux window adds.
	void CreateExtensions();
	/// The window grows, shrinks and maximises, the picture area taking the room; it opens at a size that fits
	/// a laptop's screen.
	void CreateRoom();
	/// Ctrl+O, Ctrl+C, F1 and Ctrl+Q, a Tab order that follows the layout, and the empty picture area's hint.
	void CreateDesktopHabits();
	/// Copy and Open link follow the result box.
	void UpdateResultActions();
	/// The still button's start: stops a live run and waits for its end; false when the dialog is ending.
	bool StopLiveForStill();
	/// Reads a file and runs the still procedure on it (after the live run is stopped).
	void DecodeStillFileAt(const QString& path);
	/// Runs the still procedure on a picture Qt holds (the clipboard's, the screen's, a drop's).
	void DecodeStillImage(const QImage& image);
	/// The input of a still decode, loaded on the worker; kept so that the shown picture can be read again.
	using StillInput = std::function<InputPicture()>;
	/// Runs the still procedure and then the search for every other symbol on the worker, in place of a run
	/// under way; each attempt is painted as it ends.
	void DecodeStill(StillInput input);
	struct StillAttemptShown;
	struct StillEnd;
	/// One attempt of the current run, on the UI thread.
	void ShowStillAttempt(const StillAttemptShown& shown);
	/// The current run's end: every symbol listed, or why the input gave no picture.
	void ShowStillEnd(const StillEnd& end);
	/// Runs the still decode's reports waiting in the mailbox, on the UI thread.
	Q_INVOKABLE void TakeStillReports();
	/// Drops whatever a running still decode reports from now on, and ends its busy cursor.
	void DropStillDecode();
	/// A row of the symbol list made current: its text in the result box, its marks on the picture.
	void ShowListedSymbol(int row);
	/// The list takes the bottom of the picture area's room while it has rows to show.
	void PlaceSymbolList();
	/// Whether the window keeps the design's texts and the UTF8 box's design meaning (a Chinese locale).
	bool DesignLocale() const;
	/// The window's remembered size and UTF8 choice, once it is first shown.
	void RestoreSettings();
	void SaveSettingsOnEnd();
	/// "Stop camera" is enabled only while a live run is on: from its start until it is stopped (a worker that
	/// ended by itself leaves the live controls for the stop to enable again, as designed).
	void UpdateStopCamera();
	/// Applies the waiting worker's report; false when there is none or its run was asked to stop.
	bool TakeLiveReport();
	void RequestStop();
	void StartWorker(const WorkerProc& proc);
	/// Waits for the worker's end while serving the dialog's events (not user input), then joins it.
	void WaitForWorkerEnd();
	void EnableLiveControls(bool enable);
	/// Runs `call` on the UI thread: directly there, otherwise as a blocking queued call.
	template <class Call>
	auto OnUiThread(Call&& call);

	QMenu* m_systemMenu = nullptr;
	SymbolList* m_symbolList = nullptr;
	/// The still decode's input and the picture it loaded, for a new choice in the UTF8 box and the list's marks.
	StillInput m_shownStill;
	std::shared_ptr<const kit::Picture> m_stillPicture;
	/// The still decode's reports, handed from its worker to the UI thread under the mutex (the queued call that
	/// follows each carries nothing).
	std::mutex m_stillMutex;
	std::vector<std::function<void()>> m_stillReports;
	/// Counts the still decodes asked for on the UI thread; a report of an older one is dropped.
	unsigned m_stillGeneration = 0;
	bool m_stillRunning = false;
	bool m_busyCursor = false;
	bool m_settingsRestored = false;
	/// The status text whose tooltip names the attempt that read it; any other status has none.
	QString m_statusTipFor;
	QString m_statusTip;
	std::unique_ptr<PictureRoom> m_room; ///< lays the controls out at the window's size
	QAction* m_pasteAction = nullptr;    ///< Ctrl+V and the window menu's paste entry
	QAction* m_scanAction = nullptr;     ///< the window menu's screen scan entry
	/// Set while the dialog ends: no new worker starts and no worker's modal request is shown.
	std::atomic<bool> m_closing{false};
	bool m_refreshSpeaks = false; ///< set once the window is up: Refresh clicked says how many cameras it found
	bool m_ending = false;
	/// Last: its thread ends before any member a still decode reports into goes.
	StillWorker m_still;
};

} // namespace vestrel
