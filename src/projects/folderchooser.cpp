#include "folderchooser.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>

std::optional<QStringList> chooseProjectFolders()
{
    // Qt's own dialog, since the native ones pick a single folder only.
    QFileDialog dialog(nullptr, QStringLiteral("Choose project folders to pick a Claude account for."));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
    // Not the app's own working folder, which means nothing to the user.
    dialog.setDirectory(QDir::homePath());
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>(QStringLiteral("listView"))
                                       + dialog.findChildren<QAbstractItemView *>(QStringLiteral("treeView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A tray application has no window in front: bring the dialog there.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFiles();
}
