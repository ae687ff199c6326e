/*
 * Provides the one QApplication of the test run, a main dialog whose outside contacts are replaced
 * by hooks, and helpers that click and read its controls. GuiApp builds the application on first
 * use, and a gtest environment destroys it at the end of the run. Click and ServeEvents finish by
 * waiting for still decodes, so a test can read the result directly afterwards; live workers are
 * not waited for.
 */
#include "GuiTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/PictureArea.h"
#include "app/ReadOnlyTextBox.h"
#include "app/Translate.h"
#include "support/Fixtures.h"

#include <QSettings>
#include <QTranslator>

namespace app_test {

namespace {

/// Owns the QApplication for the whole test run and destroys it before the process exits, while
/// Qt's own globals are still there.
class QtEnvironment : public testing::Environment
{
public:
	void SetUp() override { GuiApp(); }
	void TearDown() override { application().reset(); }

	static std::unique_ptr<QApplication>& application()
	{
		static std::unique_ptr<QApplication> instance;
		return instance;
	}
};

// gtest owns registered environments.
[[maybe_unused]] testing::Environment* const kQtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QApplication& GuiApp()
{
	auto& application = QtEnvironment::application();
	if (!application) {
		// QApplication keeps references to argc and argv, so they have to live as long as it does.
		static int argc = 1;
		static char name[] = "vestrel-app-test";
		static char* argv[] = {name, nullptr};
		setenv("QT_QPA_PLATFORM", "offscreen", 0);
		// A dialog made without TestDialog (the program's own start) keeps its settings in the test's folder,
		// never in the user's.
		setenv("XDG_CONFIG_HOME", (testing_support::TempDir() / "config").c_str(), 1);
		application = std::make_unique<QApplication>(argc, argv);
	}
	return *application;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
	return QTest::qWaitFor(done, timeoutMs);
}

void ServeEvents()
{
	// Posted events go first, then whatever the platform has queued; the wait for decodes comes
	// last because these events may start one.
	QCoreApplication::sendPostedEvents();
	QCoreApplication::processEvents();
	if (!WaitForStillDecodes())
		ADD_FAILURE() << "a still decode did not end";
}

bool WaitForStillDecodes()
{
	const auto decoding = [] {
		for (QWidget* window : QApplication::topLevelWidgets())
			if (const auto* dialog = qobject_cast<vestrel::COrbiskDlg*>(window); dialog && dialog->StillDecoding())
				return true;
		return false;
	};
	// With nothing under way this returns without serving events. Tests that hold a live report in
	// the queue across a Click depend on that.
	return !decoding() || WaitUntil([&] { return !decoding(); });
}

QString TextOf(const vestrel::TemplateDialog& dialog, int id)
{
	QWidget* control = dialog.GetDlgItem(id);
	if (auto* box = qobject_cast<vestrel::ReadOnlyTextBox*>(control))
		return box->Text();
	if (auto* edit = qobject_cast<QLineEdit*>(control))
		return edit->text();
	if (auto* label = qobject_cast<QLabel*>(control))
		return label->text();
	// An absent or unsuitable control yields a text no test expects, so the comparison fails with
	// the id in its message.
	return QStringLiteral("<no text control %1>").arg(id);
}

bool Ticked(const vestrel::TemplateDialog& dialog, int id)
{
	auto* box = Control<QAbstractButton>(dialog, id);
	return box && box->isChecked();
}

void Click(const vestrel::TemplateDialog& dialog, int id)
{
	QWidget* control = dialog.GetDlgItem(id);
	// A check box reacts only on its indicator and label, so the click lands near the left edge;
	// the centre of a wide box could miss.
	QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(5, control->height() / 2));
	if (!WaitForStillDecodes())
		ADD_FAILURE() << "a still decode did not end";
}

testing::AssertionResult ShownWhole(const vestrel::PictureArea& area)
{
	const QRect client = area.contentsRect();
	const QRect drawn = area.drawnRect();
	const QSize picture = area.picture().size();
	if (drawn.isEmpty() || !client.contains(drawn))
		return testing::AssertionFailure() << "drawn outside the area";
	if (drawn.width() != client.width() && drawn.height() != client.height())
		return testing::AssertionFailure() << "fills neither the width nor the height";
	// Rounding moves either side by under a pixel.
	const double widthAtDrawnHeight = double(drawn.height()) * picture.width() / picture.height();
	// One pixel of height is worth the aspect ratio in width, hence the tolerance. A 200x100
	// picture drawn 150x75 gives 75 * 200 / 100 = 150, a difference of 0 with 3 allowed.
	if (std::abs(widthAtDrawnHeight - drawn.width()) > 1 + double(picture.width()) / picture.height())
		return testing::AssertionFailure() << "aspect lost: " << drawn.width() << "x" << drawn.height() << " for "
										   << picture.width() << "x" << picture.height();
	return testing::AssertionSuccess();
}

TestDialog::TestDialog(const QString& settings)
	: settingsFile(settings.isEmpty() ? QString::fromStdString(testing_support::TempPath(".conf").string()) : settings)
{
	m_openSettings = [this] { return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat); };
	answer = [](QDialog& dialog) {
		dialog.show();
		dialog.reject();
		return int(QDialog::Rejected);
	};
	// Looks `answer` up at each call, so a test can replace it after construction.
	m_runModal = [this](QDialog& dialog) { return answer(dialog); };
	// The fake workers need no camera; a test without one says so.
	m_countCameras = [] { return 1; };
	m_chooseFile = [](QWidget*) {
		ADD_FAILURE() << "the real file dialog would wait for a user";
		return QString();
	};
	// Comes after the hooks because showing runs OnInitDialog, which should already find them in
	// place.
	show();
	activateWindow();
	EXPECT_TRUE(QTest::qWaitForWindowActive(this));
}

void TestDialog::DoDataExchange(bool save)
{
	// A loading exchange copies members to controls, so m_strStatus already holds the text about
	// to be shown. Statuses replaced a moment later are recorded too.
	++exchanges;
	if (save)
		++savingExchanges;
	else
		shownStatuses.append(m_strStatus);
	COrbiskDlg::DoDataExchange(save);
}

English::English() : m_translator(vestrel::LoadTranslator({QStringLiteral("en-US")}))
{
	// Without a catalog nothing is installed and the texts stay in the design's Chinese.
	if (m_translator)
		QCoreApplication::installTranslator(m_translator.get());
}

English::~English()
{
	if (m_translator)
		QCoreApplication::removeTranslator(m_translator.get());
}

} // namespace app_test
