// The program's language from the environment, as Qt reads it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):
// CTest runs this under a Chinese and an English locale and says what the still button must read.

#include "GuiTest.h"

#include "app/Translate.h"
#include "decode/TextConversion.h"
#include "res/Resource.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

TEST(Locale, TheEnvironmentChoosesTheLanguage)
{
	app_test::GuiApp();
	const QString expected = qEnvironmentVariable("VESTREL_EXPECT_CAPTION");
	ASSERT_FALSE(expected.isEmpty()) << "run by CTest with VESTREL_EXPECT_CAPTION";
	vestrel::InstallTranslations();
	app_test::TestDialog dialog;
	EXPECT_EQ(app_test::Control<QAbstractButton>(dialog, vestrel::res::IDC_BUTTON_DECODE_IMAGE)->text(), expected);
}

TEST(Locale, UndeclaredUtf8ReadsRightOutsideChineseAndAsDesignedUnderIt)
{
	app_test::GuiApp();
	vestrel::InstallTranslations();
	const bool chinese = qEnvironmentVariable("LANG").startsWith(QStringLiteral("zh"));
	const std::string text = "中文测试 Grüße";
	const auto file = testing_support::Zint({"-b", "58", "--binary", "-d", text}, testing_support::TempPath(".png"));
	app_test::TestDialog dialog;
	dialog.DecodePictureFile(QString::fromStdString(file.string()));
	ASSERT_TRUE(app_test::WaitForStillDecodes());
	// Under a Chinese locale the clear box reads undeclared bytes in the legacy code page, as designed.
	const QString expected =
		chinese ? QString::fromStdU16String(vestrel::AnsiToWide(text)) : QString::fromStdString(text);
	EXPECT_EQ(app_test::TextOf(dialog, vestrel::res::IDC_EDIT_RESULT), expected);
	EXPECT_EQ(expected == QString::fromStdString(text), !chinese) << "the two meanings differ on this text";
}
