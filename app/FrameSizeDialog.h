#pragma once
// The camera's "property page": a small dialog that lets the user pick one of the device's frame sizes.

#include <QDialog>

#include <utility>
#include <vector>

class QListWidget;

namespace vestrel {

/// Lists "width x height" entries with the current one selected; OK keeps the choice.
class FrameSizeDialog : public QDialog
{
	Q_OBJECT
public:
	FrameSizeDialog(const std::vector<std::pair<int, int>>& sizes, int current, QWidget* parent = nullptr);

	/// The selected entry, -1 when none.
	int Selection() const;
	/// The list of sizes, for the caller to inspect.
	QListWidget* list() const { return m_list; }

private:
	QListWidget* m_list = nullptr;
};

} // namespace vestrel
