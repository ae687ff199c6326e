#pragma once
// The about and usage dialog.

#include "TemplateDialog.h"

namespace vestrel {

/// Template 100: product name, version, web address and the usage text.
class CAboutDlg : public TemplateDialog
{
	Q_OBJECT
public:
	explicit CAboutDlg(QWidget* parent = nullptr);

protected:
	bool OnInitDialog() override;
};

} // namespace vestrel
