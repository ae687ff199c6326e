// The English catalog: complete for every text a reader of Chinese alone would understand, chosen by
// the user's languages, and an English dialog whose captions fit their controls.

#include "GuiTest.h"

#include "app/AboutDlg.h"
#include "app/TextCatalog.h"
#include "app/Translate.h"
#include "app/UsageText.h"
#include "res/Resource.h"
#include "res/Version.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTranslator>

#include <memory>

using namespace vestrel::res;
using app_test::TextOf;

namespace {

// True as soon as one character lies in the ranges below, so a translation with a single leftover
// full-width punctuation mark is caught as well.
bool HasChinese(const QString& text)
{
	return std::any_of(text.begin(), text.end(), [](QChar c) {
		const char16_t u = c.unicode();
		// Compares UTF-16 units. "中" (U+4E2D) and the full-width colon (U+FF1A) count, while "é"
		// (U+00E9) and "×" (U+00D7) do not.
		return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F);
	});
}

} // namespace

TEST(Translation, EveryChineseTextHasAFinishedEnglishTranslation)
{
	// The translator is asked directly and not installed. A missing entry then comes back empty,
	// where tr() would fall back to the Chinese source text and hide the gap.
	const std::unique_ptr<QTranslator> english = vestrel::LoadTranslator({QStringLiteral("en")});
	ASSERT_NE(english, nullptr);
	const auto texts = vestrel::TranslatableTexts();
	// Keeps the test from passing on an empty or badly shortened list, for which the loop below
	// would check little or nothing.
	ASSERT_GT(texts.size(), 40u);
	for (std::u16string_view text : texts) {
		const QString key = vestrel::TranslationKey(text);
		// lrelease leaves out unfinished entries, so they read as missing here.
		const QString translated = english->translate(vestrel::kTranslationContext, key.toUtf8().constData());
		EXPECT_FALSE(translated.isEmpty()) << "no English for: " << key.toStdString();
		EXPECT_FALSE(HasChinese(translated)) << key.toStdString() << " -> " << translated.toStdString();
		// A placeholder lost or doubled in translation would drop or repeat the value that is
		// filled in at run time.
		EXPECT_EQ(key.count(QStringLiteral("%1")), translated.count(QStringLiteral("%1"))) << key.toStdString();
	}
}

// A null translator means that the program keeps its own Chinese texts. The list is searched in
// order: French before Chinese gives Chinese, English before Chinese gives English, and a list
// with neither, or an empty one, gives English.
TEST(Translation, TheUsersFirstLanguageThatVestrelSpeaksWins)
{
	const struct
	{
		QStringList languages;
		bool english;
	} cases[] = {
		{{"zh-CN", "zh"}, false}, {{"zh-TW"}, false},          {{"zh-Hans-SG"}, false}, {{"en-GB", "zh-CN"}, true},
		{{"de-DE", "de"}, true},  {{"fr-FR", "zh-CN"}, false}, {{"C"}, true},           {{}, true},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::LoadTranslator(c.languages) != nullptr, c.english) << c.languages.join(u',').toStdString();
}

TEST(Translation, EnglishDialogsShowNoChineseAndKeepTheVersion)
{
	// Has to stand before the dialog, whose captions are looked up while it is built. Being
	// declared first, it also outlives the dialog.
	app_test::English english;
	ASSERT_TRUE(english.loaded());
	app_test::TestDialog dialog;
	EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vestrel (v" VESTREL_VERSION ") - QR Code/Barcode"));
	EXPECT_EQ(app_test::Control<QAbstractButton>(dialog, IDC_BUTTON_DECODE_IMAGE)->text(), QStringLiteral("Open file"));
	EXPECT_FALSE(HasChinese(TextOf(dialog, IDC_EDIT_CONTACT)));
	for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
		EXPECT_FALSE(HasChinese(button->text())) << button->text().toStdString();
	// Menu entries are actions, not buttons, so the search through the child widgets above does
	// not reach them.
	for (QAction* action : dialog.systemMenu()->actions())
		EXPECT_FALSE(HasChinese(action->text())) << action->text().toStdString();

	vestrel::CAboutDlg about(nullptr, vestrel::CAboutDlg::Content::About);
	about.show();
	EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vestrel"));
	const QString usage = vestrel::BuildUsageText();
	EXPECT_FALSE(HasChinese(usage));
	// The translation must keep the line structure: as many CR LF line ends as the constant says.
	EXPECT_EQ(usage.count(QStringLiteral("\r\n")), vestrel::kUsageLineCount);
	EXPECT_TRUE(usage.contains(QStringLiteral("Website: https://"))) << usage.toStdString();
}

// Leaves the box open, so the caller can still ask for its title and font.
QString BoxText(vestrel::CAboutDlg& box)
{
	box.show();
	return TextOf(box, IDC_EDIT_USAGE);
}

TEST(Translation, EnglishHelpAndAboutSpeakOfLinux)
{
	app_test::English english;
	ASSERT_TRUE(english.loaded());
	vestrel::CAboutDlg help;
	const QString helpText = BoxText(help);
	EXPECT_EQ(help.windowTitle(), QStringLiteral("Vestrel Help"));
	// Words the help must contain: the ways to a picture, the shortcuts, the command line tool and
	// the Linux names of the plug-ins. The second list holds Windows terms that must not appear.
	// Both comparisons are case-sensitive.
	for (const char* said : {"Ctrl+O", "Drop a picture", "Paste (Ctrl+V)", "Scan screen", "F1", "Ctrl+Q", "vestrel-cli",
							 "pkg-config vestrel", "doDecode.so", "camera_dll.so", "Video4Linux"})
		EXPECT_TRUE(helpText.contains(QString::fromUtf8(said))) << said;
	for (const char* windows : {".def", "HRESULT", "S_OK", "device manager", "DLL", "BYTE"})
		EXPECT_FALSE(helpText.contains(QString::fromUtf8(windows))) << windows;

	vestrel::CAboutDlg about(nullptr, vestrel::CAboutDlg::Content::About);
	const QString aboutText = BoxText(about);
	EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vestrel"));
	for (const char* said : {"Vestrel " VESTREL_VERSION, "MIT License", "man vestrel-cli", "https://"})
		EXPECT_TRUE(aboutText.contains(QString::fromUtf8(said))) << said;
	EXPECT_NE(aboutText, helpText);

	// Both in the window's face, not the design's Song.
	app_test::TestDialog window;
	// QFontInfo reports the font really used. Comparing the requested names could differ even
	// where both resolve to the same face.
	for (const vestrel::CAboutDlg* box : {&help, &about})
		EXPECT_EQ(QFontInfo(box->font()).family(), QFontInfo(window.font()).family());
}

// Without the English catalog the two kinds of box are alike, both in text and in title. The
// difference between help and about exists only in English.
TEST(Translation, ChineseHelpAndAboutKeepTheDesignsUsageText)
{
	vestrel::CAboutDlg help;
	vestrel::CAboutDlg about(nullptr, vestrel::CAboutDlg::Content::About);
	EXPECT_EQ(BoxText(help), vestrel::BuildUsageText());
	EXPECT_EQ(BoxText(about), vestrel::BuildUsageText());
	EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Vestrel"));
	EXPECT_EQ(help.windowTitle(), QStringLiteral("关于 Vestrel"));
}

TEST(Translation, NoCaptionIsClippedInEitherLanguage)
{
	for (bool inEnglish : {false, true}) {
		// Made anew in each round and destroyed at its end, after the dialog. A null pointer
		// leaves the round in Chinese.
		std::unique_ptr<app_test::English> english = inEnglish ? std::make_unique<app_test::English>() : nullptr;
		app_test::TestDialog dialog;
		for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
			// The text's width, and a check box's indicator and the gap before its text.
			int needed = button->fontMetrics().horizontalAdvance(button->text());
			// A check box has less room for its text than its width suggests. A text of 80 pixels
			// with an indicator of 16 and a gap of 4 needs 100, and a box exactly 100 wide still
			// passes.
			if (qobject_cast<QCheckBox*>(button))
				needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
						  button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
			EXPECT_LE(needed, button->width()) << (inEnglish ? "en: " : "zh: ") << button->text().toStdString();
		}
	}
}
