// The program's language from the environment, as Qt reads it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):
// CTest runs this under a Chinese and an English locale and says what the still button must read.

#include "GuiTest.h"

#include "app/Translate.h"
#include "res/Resource.h"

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
