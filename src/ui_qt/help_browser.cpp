/*
 * Shows a help page in a modal-capable dialog: a QTextBrowser above a Close button, filled from a
 * URL or from an HTML string. Both public constructors delegate to the private one, which builds
 * the layout first, so browser_ exists before setSource or setHtml runs.
 */
#include "ui_qt/help_browser.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tobrine::ui_qt {

HelpBrowser::HelpBrowser(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser;
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    // Sizes the window to about 80 average characters by 30 lines of the dialog's font, so it
    // grows with a larger font.
    resize(fontMetrics().averageCharWidth() * 80, fontMetrics().lineSpacing() * 30);
}

HelpBrowser::HelpBrowser(const QString& title, const QUrl& source, QWidget* parent)
    : HelpBrowser(title, parent) {
    browser_->setSource(source);
}

HelpBrowser::HelpBrowser(const QString& title, const QString& html, QWidget* parent)
    : HelpBrowser(title, parent) {
    browser_->setHtml(html);
}

QString HelpBrowser::pageText() const {
    return browser_->toPlainText();
}

}  // namespace tobrine::ui_qt
