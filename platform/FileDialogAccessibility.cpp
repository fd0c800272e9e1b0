#include "platform/FileDialogAccessibility.h"

#include "platform/AnnouncementAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace quorvel::platform {

namespace {

QString folderText(const QString& folder) {
    return QStringLiteral("Folder %1").arg(QDir::toNativeSeparators(folder));
}

} // namespace

void FileDialogAccessibility::attach(QFileDialog& dialog) {
    // The toolkit's dialog is made of these; the system's has none of them.
    if (dialog.findChild<QAbstractItemView*>() == nullptr) {
        return;
    }
    new FileDialogAccessibility(dialog);
}

FileDialogAccessibility::FileDialogAccessibility(QFileDialog& dialog)
    : QObject(&dialog), m_dialog(dialog) {
    // Where the label of the type box is no label of the box, a screen reader reads it as
    // the dialog's text, and leaves out the description that says the folder.
    auto* typeLabel = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    auto* typeBox = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (typeLabel != nullptr && typeBox != nullptr && typeLabel->buddy() == nullptr) {
        typeLabel->setBuddy(typeBox);
    }
    m_dialog.setAccessibleDescription(folderText(dialog.directory().absolutePath()));
    // Every way to another folder (a folder opened, Back, the places, the Look in box, a
    // path typed) roots the dialog's model there.
    if (auto* files = dialog.findChild<QFileSystemModel*>()) {
        connect(files, &QFileSystemModel::rootPathChanged, this,
                &FileDialogAccessibility::folderShown);
    }
    // The files, in either of the dialog's two views of them. The list of places is left
    // to the toolkit: making one of its places current goes there.
    for (const char* name : {"listView", "treeView"}) {
        if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name))) {
            view->installEventFilter(this);
        }
    }
}

void FileDialogAccessibility::folderShown(const QString& folder) {
    const QString text = folderText(folder);
    if (text == m_dialog.accessibleDescription()) {
        return;
    }
    m_dialog.setAccessibleDescription(text);
    // The description is read as the dialog opens; a folder gone to later is said at once.
    // Said from the dialog itself, it would come after the dialog read whole again.
    if (m_dialog.isVisible()) {
        QWidget* owner = m_dialog.parentWidget();
        AnnouncementAccessible::announce(owner != nullptr ? owner : &m_dialog, text);
    }
}

bool FileDialogAccessibility::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        QPointer<QAbstractItemView> view = static_cast<QAbstractItemView*>(watched);
        makeSelectedFileCurrent(view);
        // The toolkit tells of the view's own focus once the event is handled.
        QTimer::singleShot(0, this, [view] {
            if (view != nullptr && view->hasFocus()) {
                tellCurrentItem(view);
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void FileDialogAccessibility::makeSelectedFileCurrent(QAbstractItemView* view) {
    QItemSelectionModel* selection = view->selectionModel();
    if (selection == nullptr || selection->currentIndex().isValid()) {
        return;
    }
    // Else the view makes its first item current, which is seldom the file named.
    const QModelIndexList selected = selection->selectedRows();
    if (!selected.isEmpty()) {
        selection->setCurrentIndex(selected.constFirst(), QItemSelectionModel::NoUpdate);
    }
}

void FileDialogAccessibility::tellCurrentItem(QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        return;
    }
    // A folder is read in the background and sorted as it comes: the view lays its rows
    // out anew now, so that the screen reader's rows are the ones drawn.
    view->doItemsLayout();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = list != nullptr ? list->tableInterface() : nullptr;
    QAccessibleInterface* item =
        cells != nullptr ? cells->cellAt(current.row(), current.column()) : nullptr;
    if (item == nullptr) {
        return;
    }
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(list->indexOfChild(item));
    QAccessible::updateAccessibility(&focus);
}

} // namespace quorvel::platform
