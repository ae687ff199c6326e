#include "AboutDlg.h"

#include "DialogFont.h"
#include "LinuxHelp.h"
#include "ReadOnlyTextBox.h"
#include "Translate.h"
#include "UsageText.h"
#include "res/DialogTemplates.h"

namespace vestrel {

CAboutDlg::CAboutDlg(QWidget* parent, Content content) : TemplateDialog(res::kAboutDialog, parent), m_content(content)
{
}

bool CAboutDlg::OnInitDialog()
{
	TemplateDialog::OnInitDialog();
	auto* usage = qobject_cast<ReadOnlyTextBox*>(GetDlgItem(res::IDC_EDIT_USAGE));
	if (!usage)
		return true;
	if (SpeaksDesignLanguage()) {
		usage->SetText(BuildUsageText());
		return true;
	}
	// The design's usage text speaks of Windows and its Song face sets it apart from the window.
	setFont(DialogFont(res::kMainDialog.fontFace, res::kMainDialog.pointSize));
	if (m_content == Content::About) {
		usage->SetText(AboutText());
	} else {
		setWindowTitle(QStringLiteral("Vestrel Help"));
		usage->SetText(LinuxHelpText());
	}
	return true;
}

} // namespace vestrel
