/*
 * Looks up texts in a Qt catalog whose keys are the source texts themselves, with the program
 * version swapped for "%1". InstallTranslations picks a translator once from the system's
 * languages, and Tr then consults whatever is installed at each call. It needs an existing
 * QCoreApplication, which becomes the translator's owner.
 */
#include "Translate.h"

#include "QtText.h"
#include "res/Strings.h"
#include "res/Version.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace vestrel {

namespace {

const QString kVersion = QStringLiteral(VESTREL_VERSION);

/// Installed catalogs, relative to the program (bin/ → share/vestrel/translations), then built-in ones.
QStringList CatalogFolders()
{
	return {QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vestrel/translations"),
			QStringLiteral(":/i18n")};
}

} // namespace

QString TranslationKey(std::u16string_view source)
{
	QString key = ToQString(source);
	key.replace(kVersion, QStringLiteral("%1"));
	return key;
}

QString Tr(std::u16string_view source)
{
	const QString original = ToQString(source);
	const QString key = TranslationKey(source);
	// Without a translation this returns the key itself, so the replacement below restores the
	// original text.
	const QString text = QCoreApplication::translate(kTranslationContext, key.toUtf8().constData());
	// Only a key that had the version gets it back; "%1" in no other text is ever replaced.
	return key == original ? text : QString(text).replace(QStringLiteral("%1"), kVersion);
}

bool SpeaksDesignLanguage()
{
	static const QString decoded = ToQString(res::kStatusDecoded);
	// Probes with one text at each call, so the answer follows a catalog installed later.
	return Tr(res::kStatusDecoded) == decoded;
}

std::unique_ptr<QTranslator> LoadTranslator(const QStringList& uiLanguages)
{
	// Other languages are passed over: "de", "zh-CN" gives null, while "de" alone ends the loop
	// and loads English.
	for (const QString& language : uiLanguages) {
		if (language.startsWith(QStringLiteral("zh"), Qt::CaseInsensitive))
			return nullptr;
		if (language.startsWith(QStringLiteral("en"), Qt::CaseInsensitive))
			break;
	}
	auto translator = std::make_unique<QTranslator>();
	for (const QString& folder : CatalogFolders())
		if (translator->load(QStringLiteral("vestrel_en"), folder))
			return translator;
	// Also null when no folder holds the catalog; the source texts then show untranslated.
	return nullptr;
}

void InstallTranslations()
{
	std::unique_ptr<QTranslator> translator = LoadTranslator(QLocale::system().uiLanguages());
	if (!translator)
		return;
	translator->setParent(QCoreApplication::instance());
	QCoreApplication::installTranslator(translator.release());
}

} // namespace vestrel
