/*
 * Keeps the given text untouched in m_text and shows a copy whose line ends are all LF.
 */
#include "ReadOnlyTextBox.h"

#include <QKeyEvent>

namespace vestrel {

ReadOnlyTextBox::ReadOnlyTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
	setReadOnly(true);
	setTabChangesFocus(true);
	setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
	setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void ReadOnlyTextBox::SetText(const QString& text)
{
	m_text = text;
	QString shown = text;
	// Pairs go first: replacing lone CRs first would turn one CR LF into two line breaks.
	shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
	shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
	setPlainText(shown);
}

void ReadOnlyTextBox::keyPressEvent(QKeyEvent* event)
{
	if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
		event->accept();
		return;
	}
	QPlainTextEdit::keyPressEvent(event);
}

} // namespace vestrel
