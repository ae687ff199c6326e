#pragma once
// A read-only multi-line edit box (result box, usage text) that keeps its text exactly as set.

#include <QPlainTextEdit>
#include <QString>

namespace vestrel {

/// Shows CR LF, lone CR and lone LF as line breaks but hands back the very text it was given, so a
/// saving exchange never rewrites the result. It takes Return itself, so Return never ends the dialog.
class ReadOnlyTextBox : public QPlainTextEdit
{
	Q_OBJECT
public:
	explicit ReadOnlyTextBox(QWidget* parent = nullptr);

	/// Replaces the whole text, shown from the top.
	void SetText(const QString& text);
	/// The text exactly as last set.
	const QString& Text() const { return m_text; }

protected:
	void keyPressEvent(QKeyEvent* event) override;

private:
	QString m_text;
};

} // namespace vestrel
