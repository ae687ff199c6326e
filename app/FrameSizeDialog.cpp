/*
 * Builds a modal list of frame sizes from the caller's pairs and reports the chosen row. The rows
 * keep the order of the pairs, so a row number is also an index into the caller's vector.
 */
#include "FrameSizeDialog.h"

#include "Translate.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestrel {

FrameSizeDialog::FrameSizeDialog(const std::vector<std::pair<int, int>>& sizes, int current, QWidget* parent)
	: QDialog(parent)
{
	setWindowTitle(QCoreApplication::applicationName());
	auto* layout = new QVBoxLayout(this);
	m_list = new QListWidget(this);
	for (const auto& [width, height] : sizes)
		m_list->addItem(QStringLiteral("%1 x %2").arg(width).arg(height));
	// An index outside the list, such as -1, is skipped and preselects nothing.
	if (current >= 0 && current < m_list->count())
		m_list->setCurrentRow(current);
	layout->addWidget(m_list);

	auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	buttons->button(QDialogButtonBox::Ok)->setText(Tr(res::kButtonOk));
	buttons->button(QDialogButtonBox::Cancel)->setText(Tr(res::kButtonCancel));
	layout->addWidget(buttons);
	connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
	connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int FrameSizeDialog::Selection() const
{
	// Cancelling does not reset the row, so the caller must check the dialog's result first.
	return m_list->currentRow();
}

} // namespace vestrel
