#pragma once
// The window's texts in the user's language: the string table's Chinese texts are the keys of the
// Qt Linguist catalog, so under a Chinese locale (no catalog loaded) every text stays as designed.

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>

class QTranslator;

namespace vestrel {

/// The catalog context of every text of the program.
inline constexpr char kTranslationContext[] = "Vestrel";

/// The catalog key of a text: the program's version, which changes with every release, as "%1".
QString TranslationKey(std::u16string_view source);

/// A text of the string table, templates or usage text as the installed catalog has it; the text
/// itself when no catalog is installed or the catalog lacks it.
QString Tr(std::u16string_view source);

/// Whether the window speaks the design's language, Chinese: no catalog translates its texts. The design's
/// meanings (the UTF8 box, the status texts) hold then; elsewhere the extensions for other locales do.
bool SpeaksDesignLanguage();

/// The catalog for the first of the user's UI languages that Vestrel speaks (Chinese or English),
/// English when none is: null for Chinese, which needs none. Looks beside the installed program
/// first, then in the catalogs built into it.
std::unique_ptr<QTranslator> LoadTranslator(const QStringList& uiLanguages);

/// Installs the catalog for the system's UI languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt
/// reads them) into the application, which keeps it.
void InstallTranslations();

} // namespace vestrel
