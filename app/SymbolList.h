#pragma once
// Every symbol a still picture holds, one row each: its symbology, its text's first line, and buttons to copy
// it or open it as a link. The first row is the design's reading.

#include "decode/MarkedPoint.h"

#include <QString>
#include <QTreeWidget>

#include <vector>

class QAbstractButton;

namespace vestrel {

/// One row: what the search found, as the window shows it.
struct ListedSymbol
{
	QString symbology;               ///< in plain words ("QR Code")
	QString text;                    ///< the whole text, as the result box shows it
	std::vector<MarkedPoint> points; ///< in the loaded picture's top-down frame
};

/// The list under the picture; hidden while it holds fewer than two symbols, where the result box says it all.
class SymbolList : public QTreeWidget
{
	Q_OBJECT
public:
	explicit SymbolList(QWidget* parent);

	/// Shows these rows, the first one current; none empties the list.
	void ShowSymbols(std::vector<ListedSymbol> symbols);
	const std::vector<ListedSymbol>& symbols() const { return m_symbols; }
	/// Whether the list has rows worth its room.
	bool Wanted() const { return m_symbols.size() > 1; }
	/// The height that shows every row, or `most` when they need more.
	int HeightFor(int most) const;
	/// A row's Copy button; null beyond the rows.
	QAbstractButton* CopyButton(int row) const;
	/// A row's Open link button (disabled unless its text is a web address); null beyond the rows.
	QAbstractButton* OpenLinkButton(int row) const;

signals:
	/// The user made another row current.
	void chosen(int row);
	void copyRequested(int row);
	void openRequested(int row);

private:
	std::vector<ListedSymbol> m_symbols;
};

} // namespace vestrel
