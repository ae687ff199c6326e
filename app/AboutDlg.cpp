#include "AboutDlg.h"

#include "ReadOnlyTextBox.h"
#include "UsageText.h"

namespace vestrel {

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(res::kAboutDialog, parent) {}

bool CAboutDlg::OnInitDialog()
{
	TemplateDialog::OnInitDialog();
	if (auto* usage = qobject_cast<ReadOnlyTextBox*>(GetDlgItem(res::IDC_EDIT_USAGE)))
		usage->SetText(BuildUsageText());
	return true;
}

} // namespace vestrel
