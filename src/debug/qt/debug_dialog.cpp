/*
 * The window for the flash debug console. It builds the command radio buttons, the hex fields, the
 * buttons, the trace list, the progress bar and the status label, and it copies every edit into
 * the DebugConsole so the console keeps that state between openings. Short commands run directly
 * on the window's thread. Memory Test and Flash Map run on a std::thread while a QueuedSink stands
 * in for the console's sink, and every view call is carried back through onGuiThread.
 * backgroundEnded is queued behind the command's last call; it joins the thread, puts the original
 * sink back and re-enables the inputs.
 */
#include "debug/qt/debug_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include "ui_qt/text.h"

namespace tobrine::debug {

using ui_qt::qs;

// The console's messages from the command's thread, shown by the window's sink on the window's
// thread. Nothing waits for them: the console's commands never ask.
class CTobrineDebug::QueuedSink final : public common::MessageSink {
  public:
    // target is the sink this relay replaces; backgroundEnded and the destructor hand it back to
    // the console through target().
    QueuedSink(CTobrineDebug& window, common::MessageSink& target)
        : window_(window), target_(target) {}
    common::MessageSink& target() const { return target_; }

    // The message is captured by value because the call runs later on the window's thread. Queued
    // calls run in order, so each one runs before backgroundEnded, which is queued last and
    // destroys this relay.
    void show(const common::Message& message) override {
        window_.onGuiThread([this, message] { target_.show(message); });
    }
    // A question, should one come, is shown as a warning and answered false at once, so the
    // command thread never blocks waiting for the window's thread.
    bool ask(std::string_view text, std::string_view title) override {
        show({common::MessageKind::Warning, std::string(text), std::string(title)});
        return false;
    }

  private:
    CTobrineDebug& window_;
    common::MessageSink& target_;
};

CTobrineDebug::CTobrineDebug(DebugConsole& console, QWidget* parent)
    : QDialog(parent), console_(console) {
    setWindowTitle(QCoreApplication::translate("DebugDialog", "Flash Debug"));

    auto* commandsBox = new QGroupBox(QCoreApplication::translate("DebugDialog", "Commands"));
    auto* commandsGrid = new QGridLayout(commandsBox);
    commandGroup_ = new QButtonGroup(this);
    // Two columns, filled down first, so the order reads as the command index.
    const int rows = static_cast<int>((kCommandNames.size() + 1) / 2);
    // With 11 commands rows is 6, so indexes 0-5 fill column 0 and 6-10 fill column 1; for
    // example, index 7 lands at row 1, column 1.
    for (int i = 0; i < static_cast<int>(kCommandNames.size()); ++i) {
        commands_[i] = new QRadioButton(QString::fromLatin1(kCommandNames[i]));
        // The button id is the command index, so idClicked hands it straight to selectCommand.
        commandGroup_->addButton(commands_[i], i);
        commandsGrid->addWidget(commands_[i], i % rows, i / rows);
    }
    connect(commandGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { console_.selectCommand(id); });

    address_ = new QLineEdit;
    data_ = new QLineEdit;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    address_->setFont(fixed);
    data_->setFont(fixed);
    address_->setPlaceholderText(QCoreApplication::translate("DebugDialog", "hex"));
    data_->setPlaceholderText(QCoreApplication::translate("DebugDialog", "hex"));
    // textChanged also fires when loadFields fills the field, which writes the same text back into
    // the console and does no harm.
    connect(address_, &QLineEdit::textChanged, this,
            [this](const QString& t) { console_.setAddressText(t.toStdString()); });
    connect(data_, &QLineEdit::textChanged, this,
            [this](const QString& t) { console_.setDataText(t.toStdString()); });
    auto* fields = new QFormLayout;
    fields->addRow(QCoreApplication::translate("DebugDialog", "&Address:"), address_);
    fields->addRow(QCoreApplication::translate("DebugDialog", "&Data:"), data_);

    execute_ = new QPushButton(QCoreApplication::translate("DebugDialog", "&Execute"));
    auto* clockPulse = new QPushButton(QCoreApplication::translate("DebugDialog", "Clock &Pulse"));
    memoryTest_ = new QPushButton(QCoreApplication::translate("DebugDialog", "&Memory Test"));
    auto* flashMap = new QPushButton(QCoreApplication::translate("DebugDialog", "&Flash Map"));
    auto* clear = new QPushButton(QCoreApplication::translate("DebugDialog", "C&lear"));
    auto* ok = new QPushButton(QCoreApplication::translate("DebugDialog", "OK"));
    // No default button: Enter in a field runs Execute (below), Esc closes.
    for (QPushButton* b : {execute_, clockPulse, memoryTest_, flashMap, clear, ok})
        b->setAutoDefault(false);
    connect(execute_, &QPushButton::clicked, this, [this] { console_.execute(); });
    for (QLineEdit* field : {address_, data_})
        connect(field, &QLineEdit::returnPressed, execute_, &QPushButton::click);
    connect(clockPulse, &QPushButton::clicked, this, [this] { console_.clockPulse(); });
    connect(memoryTest_, &QPushButton::clicked, this,
            [this] { runInBackground(&DebugConsole::memoryTest); });
    connect(flashMap, &QPushButton::clicked, this,
            [this] { runInBackground(&DebugConsole::flashMap); });
    connect(clear, &QPushButton::clicked, this, [this] { console_.clear(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {execute_, clockPulse, memoryTest_, flashMap, clear})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* left = new QVBoxLayout;
    left->addWidget(commandsBox);
    left->addLayout(fields);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);

    auto* traceBox = new QGroupBox(QCoreApplication::translate("DebugDialog", "Signal Trace"));
    auto* traceLayout = new QVBoxLayout(traceBox);
    trace_ = new QListWidget;
    trace_->setFont(fixed);
    trace_->setMinimumHeight(140);
    traceLayout->addWidget(trace_);

    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_ = new QLabel;
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(traceBox, 1);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    setMinimumWidth(600);

    // The trace, progress bar and status label are left out so they keep updating while a command
    // runs.
    inputs_ = {commandsBox, address_, data_, execute_, clockPulse,
               memoryTest_, flashMap, clear, ok};
    // run sets the view again each time the window opens.
    console_.setView(this);
}

// The join comes first so the command thread has finished with the relay before the console gets
// its original sink back. The console outlives this window, so it must not keep pointing at the
// relay or at this view.
CTobrineDebug::~CTobrineDebug() {
    if (job_.joinable()) job_.join();
    if (relay_) console_.setSink(relay_->target());
    if (console_.view() == this) console_.setView(nullptr);
}

// On the window's thread the call runs at once and synchronously. From any other thread it is
// posted to this object's event queue, and posted calls run in the order they were posted.
void CTobrineDebug::onGuiThread(std::function<void()> call) {
    if (QThread::currentThread() == thread())
        call();
    else
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CTobrineDebug::setCommandsEnabled(bool enabled) {
    for (QWidget* w : inputs_) w->setEnabled(enabled);
}

// A joinable job means a command is running or its end has not been handled yet, so a second click
// is ignored. The relay wraps whatever sink the console had, which may be the host's sink.
void CTobrineDebug::runInBackground(void (DebugConsole::*command)()) {
    if (job_.joinable()) return;
    setCommandsEnabled(false);
    relay_ = std::make_unique<QueuedSink>(*this, console_.sink());
    console_.setSink(*relay_);
    // The console by reference, not through this: the thread touches no member of the window.
    job_ = std::thread([this, &console = console_, command] {
        (console.*command)();
        // Queued behind every call the command made.
        QMetaObject::invokeMethod(
            this, [this] { backgroundEnded(); }, Qt::QueuedConnection);
    });
}

// The guard makes a second queued end a no-op. Here join only waits for the thread's final
// invokeMethod to return.
void CTobrineDebug::backgroundEnded() {
    if (!job_.joinable()) return;
    job_.join();
    console_.setSink(relay_->target());
    relay_.reset();
    setCommandsEnabled(true);
}

void CTobrineDebug::done(int result) {
    // Esc and the close button wait for a running command: it still drives the flash.
    if (job_.joinable()) return;
    // Without a running job, closing behaves as in QDialog.
    QDialog::done(result);
}

void CTobrineDebug::loadFields() {
    // Without a command chosen no radio button is checked, which needs an exclusive group
    // switched off for a moment.
    commandGroup_->setExclusive(false);
    for (auto* b : commands_) b->setChecked(false);
    commandGroup_->setExclusive(true);
    // With -1, or any index outside the buttons, every radio button stays unchecked.
    const int command = console_.command();
    if (command >= 0 && command < static_cast<int>(commands_.size()))
        commands_[command]->setChecked(true);
    address_->setText(QString::fromStdString(console_.addressText()));
    data_->setText(QString::fromStdString(console_.dataText()));
}

// The view and the fields are set before opened(), so any view call opened() makes reaches this
// window; exec blocks until done lets the dialog close.
int CTobrineDebug::run() {
    console_.setView(this);
    loadFields();
    console_.opened();
    return exec();
}

// The button is set directly, without onGuiThread, so this relies on being called on the window's
// thread.
void CTobrineDebug::setExecuteText(std::string_view text) {
    execute_->setText(qs(text));
    execute_->repaint();  // the command runs on this thread; show "Please wait..." first
}

void CTobrineDebug::setMemoryTestText(std::string_view text) {
    // The text is converted to a QString before queuing, because the string_view may not outlive
    // the call.
    onGuiThread([this, t = qs(text)] { memoryTest_->setText(t); });
}

void CTobrineDebug::setStatusText(std::string_view text) {
    onGuiThread([this, t = qs(text)] { status_->setText(t); });
}

void CTobrineDebug::setProgress(int percent) {
    onGuiThread([this, percent] { progress_->setValue(percent); });
}

void CTobrineDebug::addTraceLine(std::string_view line) {
    onGuiThread([this, t = qs(line)] { trace_->addItem(t); });
}

void CTobrineDebug::clearTrace() {
    onGuiThread([this] { trace_->clear(); });
}

// The window is made on the first open and kept afterwards, with the parent of that first call.
// The lines are attached around each run and detached once the window closes.
int DebugConsoleHost::open(QWidget* parent, link::SpiFlash* connected) {
    if (!window_) window_ = std::make_unique<CTobrineDebug>(console_, parent);
    lines_.attach(console_, connected);
    const int result = window_->run();
    lines_.detach(console_);
    return result;
}

}  // namespace tobrine::debug
