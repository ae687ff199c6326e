/*
 * Fills a tree widget with one row per symbol and turns the user's actions into signals carrying a
 * row number. ShowSymbols rebuilds the rows and m_symbols together in the same order, so one
 * number indexes both.
 */
#include "SymbolList.h"

#include "SymbolWords.h"
#include "Translate.h"
#include "res/Strings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>

namespace vestrel {

namespace {

constexpr int kTextColumn = 1;
constexpr int kButtonColumn = 2;

// Cuts at the first CR or LF and marks the cut: a text of two lines, A and B, gives "A …". A text
// without a line break is returned whole.
QString FirstLine(const QString& text)
{
	const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
	return end < 0 ? text : text.left(end) + QStringLiteral(" …");
}

} // namespace

SymbolList::SymbolList(QWidget* parent) : QTreeWidget(parent)
{
	setRootIsDecorated(false);
	setUniformRowHeights(true);
	setSelectionMode(QAbstractItemView::SingleSelection);
	setColumnCount(3);
	setHeaderLabels({Tr(res::kColumnSymbology), Tr(res::kColumnText), QString()});
	header()->setStretchLastSection(false);
	header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
	header()->setSectionResizeMode(kTextColumn, QHeaderView::Stretch);
	header()->setSectionResizeMode(kButtonColumn, QHeaderView::ResizeToContents);
	hide();
	connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
		if (current)
			emit chosen(indexOfTopLevelItem(current));
	});
}

void SymbolList::ShowSymbols(std::vector<ListedSymbol> symbols)
{
	// The list's own signals stay blocked until return, so selecting the first row here does not
	// emit chosen.
	const QSignalBlocker quiet(this);
	clear();
	m_symbols = std::move(symbols);
	for (int row = 0; row < int(m_symbols.size()); ++row) {
		const ListedSymbol& symbol = m_symbols[std::size_t(row)];
		auto* item = new QTreeWidgetItem(this, {symbol.symbology, FirstLine(symbol.text)});
		item->setToolTip(kTextColumn, symbol.text);
		auto* buttons = new QWidget(this);
		auto* layout = new QHBoxLayout(buttons);
		layout->setContentsMargins(0, 0, 0, 0);
		// Copy is created before Open link, and CopyButton and OpenLinkButton rely on that order
		// when they take the first or second child button.
		auto* copy = new QPushButton(Tr(res::kButtonCopy), buttons);
		auto* open = new QPushButton(Tr(res::kButtonOpenLink), buttons);
		const QUrl link = WebAddress(symbol.text);
		// Text that is no web address gives an empty URL, which disables the button and leaves its
		// tooltip empty.
		open->setEnabled(link.isValid());
		open->setToolTip(link.toString());
		layout->addWidget(copy);
		layout->addWidget(open);
		connect(copy, &QPushButton::clicked, this, [this, row] { emit copyRequested(row); });
		connect(open, &QPushButton::clicked, this, [this, row] { emit openRequested(row); });
		setItemWidget(item, kButtonColumn, buttons);
	}
	if (!m_symbols.empty())
		setCurrentItem(topLevelItem(0));
	setVisible(Wanted());
}

int SymbolList::HeightFor(int most) const
{
	// The first row's height stands for all rows, as the constructor asks for uniform heights. An
	// empty list counts 0.
	const int row = topLevelItemCount() > 0 ? qMax(sizeHintForRow(0), rowHeight(indexFromItem(topLevelItem(0)))) : 0;
	// With a header of 25, three rows of 30 and a frame width of 1, this is 25 + 90 + 2 = 117; if
	// most is 100, the result is 100.
	const int wanted = header()->sizeHint().height() + row * topLevelItemCount() + 2 * frameWidth();
	return qMin(wanted, most);
}

QAbstractButton* SymbolList::CopyButton(int row) const
{
	// A row outside the list has no item, which leaves the button list empty and the result null.
	QTreeWidgetItem* item = topLevelItem(row);
	QWidget* buttons = item ? itemWidget(item, kButtonColumn) : nullptr;
	const auto found = buttons ? buttons->findChildren<QPushButton*>() : QList<QPushButton*>();
	return found.size() == 2 ? found[0] : nullptr;
}

QAbstractButton* SymbolList::OpenLinkButton(int row) const
{
	QTreeWidgetItem* item = topLevelItem(row);
	QWidget* buttons = item ? itemWidget(item, kButtonColumn) : nullptr;
	const auto found = buttons ? buttons->findChildren<QPushButton*>() : QList<QPushButton*>();
	return found.size() == 2 ? found[1] : nullptr;
}

} // namespace vestrel
