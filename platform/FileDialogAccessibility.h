#pragma once

#include <QObject>

class QAbstractItemView;
class QEvent;
class QFileDialog;

namespace quorvel::platform {

// What the toolkit's own file dialog tells screen readers beyond what it tells by itself:
// the folder it shows, said as the dialog opens (its description) and whenever it shows
// another; and the file under the cursor as its list of files takes the focus, where the
// toolkit tells only of the list. The label of the type box names the box instead of being
// read as loose text in place of the folder. The program shows this dialog on Linux. One
// that the toolkit hands to a desktop's own has none of its parts and is left as it is;
// Windows' own, which the program shows there, says all this itself.
class FileDialogAccessibility : public QObject {
    Q_OBJECT
public:
    // Lives as long as the dialog, whose child it becomes.
    static void attach(QFileDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FileDialogAccessibility(QFileDialog& dialog);
    void folderShown(const QString& folder);
    // As the view takes the focus with no current item: the selected file becomes current.
    static void makeSelectedFileCurrent(QAbstractItemView* view);
    // The view's current item becomes the focused object, after the view's own focus.
    static void tellCurrentItem(QAbstractItemView* view);

    QFileDialog& m_dialog;
};

} // namespace quorvel::platform
